#pragma once
// The list-and-boxes half shared by the category and channel windows: the list of lines
// (`List9`), the code and name boxes (`Text7(0)`, `Text7(1)`), the note `Label5(2)` and the
// buttons "新增"/"取消" (`Command3D16`), "确定" (`SSCommand2`), "删除" (`Command3D18`) and
// "退出" (`Command1`). The panel holds no rules; the window decides what each button does.

#include "settings/common/coderules.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace settings {

// Announces the operator's choice of a line of a list: a move to another line (mouse or
// keys) at once, a click on the line that was already selected on release; a selection made
// by the program is not announced.
class LineChooser : public QObject {
    Q_OBJECT
public:
    explicit LineChooser(QListWidget* list);
    // Selects a line (-1: none) without announcing it.
    void selectQuietly(int row);
    // The selected line, -1 for none.
    int selectedRow() const;
    // Runs `change` on the list without announcing what it does to the selection.
    template <typename F> void quietly(F change) {
        const bool was = m_quiet;
        m_quiet = true;
        change();
        m_quiet = was;
    }

signals:
    void lineChosen(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* m_list;
    bool m_quiet = false;
    int m_rowAtPress = -1;
};

class CodeListPanel : public QWidget {
    Q_OBJECT
public:
    // `nameCaption`: the name box's label ("投诉类别"); `note`: the text of Label5(2).
    CodeListPanel(const QString& nameCaption, const QString& note, QWidget* parent = nullptr);

    // ---- the list ----
    void setItems(const QVector<CodeItem>& items); // lines with their ids, nothing selected
    void appendItem(const CodeItem& item);         // at the end
    int count() const;
    QString lineText(int row) const;
    qint64 lineId(int row) const;
    // The row a line stands for, as last read: its id, code and name.
    CodeItem lineItem(int row) const;
    void setLineItem(int row, const CodeItem& item);
    int rowOfId(qint64 id) const; // -1 when no line has it
    bool selectId(qint64 id);     // selects the line of that row; false when none has it
    void removeLine(int row);
    int selectedRow() const; // -1 for none
    // Selects a line without announcing it (the window runs its selection step itself);
    // -1 clears the selection.
    void selectLine(int row);

    // ---- the boxes ----
    QString code() const;
    QString name() const;
    void setBoxes(const QString& code, const QString& name);
    void focusCode();
    void setCodeReadOnly(bool readOnly);
    bool isCodeReadOnly() const;

    // ---- the mode, told by the caption of Command3D16 ----
    bool isNewMode() const; // "取消" showing
    void setNewMode(bool on);

    // Puts a widget between the boxes and the buttons (the channel window's grid).
    void setExtra(QWidget* extra);

    QListWidget* list() const { return m_list; }
    QPushButton* newButton() const { return m_newButton; }
    QPushButton* saveButton() const { return m_saveButton; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    QPushButton* exitButton() const { return m_exitButton; }

signals:
    // The operator chose a line: clicked it (again) or moved to it with the keys.
    void lineChosen(int row);
    void newClicked();
    void saveClicked();
    void deleteClicked();
    void exitClicked();

private:
    QListWidget* m_list;
    LineChooser* m_chooser;
    QLineEdit* m_codeBox;
    QLineEdit* m_nameBox;
    QPushButton* m_newButton;
    QPushButton* m_saveButton;
    QPushButton* m_deleteButton;
    QPushButton* m_exitButton;
    QVBoxLayout* m_right;
};

} // namespace settings
