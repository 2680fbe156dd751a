#pragma once
// frm回复方式设置: the ways an answer can be given to a complainant, names only.

#include "settings/replymethods/replymethodstore.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace settings {

class LineChooser;

// The list `List1`, the box `Text1` and the buttons "新增"/"取消" (`Command1`), "保存"
// (`Command2`), "删除" (`Command3`), "退出" (`cmdExit`).
class ReplyMethodPanel : public QWidget {
    Q_OBJECT
public:
    explicit ReplyMethodPanel(QWidget* parent = nullptr);

    void setMethods(const QVector<ReplyMethod>& methods); // nothing selected
    void appendMethod(const ReplyMethod& method);
    QStringList lines() const;
    int count() const;
    qint64 lineId(int row) const;
    QString lineText(int row) const;
    void setLineText(int row, const QString& text);
    void removeLine(int row);
    int selectedRow() const;
    void selectLine(int row); // without announcing it

    QString text() const;
    void setText(const QString& text);
    void focusText();
    bool isNewMode() const; // "取消" showing
    void setNewMode(bool on);
    // Enables "保存" and "删除".
    void setButtons(bool save, bool remove);

    QListWidget* list() const { return m_list; }
    QLineEdit* box() const { return m_box; }
    QPushButton* newButton() const { return m_newButton; }
    QPushButton* saveButton() const { return m_saveButton; }
    QPushButton* deleteButton() const { return m_deleteButton; }

signals:
    void lineChosen(int row);
    void boxLeft();
    void boxEdited(); // the operator changed the box's text
    void newClicked();
    void saveClicked();
    void deleteClicked();
    void exitClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* m_list;
    LineChooser* m_chooser;
    QLineEdit* m_box;
    QPushButton* m_newButton;
    QPushButton* m_saveButton;
    QPushButton* m_deleteButton;
    QPushButton* m_exitButton;
};

class ReplyMethodWindow : public QWidget {
    Q_OBJECT
public:
    explicit ReplyMethodWindow(QWidget* parent = nullptr);

    // Reloads the list in the database's order and selects its first line.
    void loadList();

private:
    void chooseLine();   // a line selected: its text into the box, edit mode
    void newOrCancel();  // "新增" / "取消"
    void leaveBox();     // a blank box disables "保存" and "删除"
    void editBox();      // typed text enables "保存"
    void saveMethod();   // "保存"
    void deleteMethod(); // "删除"
    void selectAndChoose(int row);
    // Reloads the list and selects the line of `id`, or else the first line.
    void reloadAt(qint64 id);
    // Another desk stored `name` first: says so and shows its line.
    void reportTaken(const QString& name);
    // Another desk deleted or changed `seen` first: says so and reloads the list.
    void reportUnwritten(Outcome outcome, const ReplyMethod& seen);
    void showError(int number, const QString& description);

    ReplyMethodPanel* m_panel;
    ReplyMethodStore m_store;
};

} // namespace settings
