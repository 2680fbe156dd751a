#pragma once
// The frame of a window of paged complaint lists (acceptance, processing): the title bar
// across the top (Picture1(0)), the side bar on the left (Picture1(1)) with the tabs that
// choose the list, the day range of the finished list and 刷新, and a strip along the
// bottom; what they leave is the list area, where the lists and the panels over them lie.

#include <QFrame>
#include <QRect>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace controls {

class PressLabel;

// Picture1(0): the window's title (Label1(0)) on the left, 退出 (Command6) on the right.
class TitleBar : public QFrame {
    Q_OBJECT
public:
    TitleBar(const QString& title, QWidget* parent);
    QPushButton* exitButton() const { return m_exit; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_title = nullptr;
    QPushButton* m_exit = nullptr;
};

// Picture1(1): each tab a label Label2(i) on its rectangle Shape1(i), the range label, the
// two date boxes Text6(0), Text6(1) with their calendar buttons Command7(0), Command7(1),
// and 刷新 (Command5).
class SideBar : public QFrame {
    Q_OBJECT
public:
    SideBar(const QStringList& tabs, const QString& rangeLabelName, QWidget* parent);
    // The tab shown in the dark green, the others light; -1 marks none.
    void markTab(int index);
    QFrame* shape(int index) const { return m_shapes.value(index); }
    QLineEdit* dateBox(int index) const { return m_dateBoxes[index]; }
    QPushButton* dateButton(int index) const { return m_dateButtons[index]; }
    QPushButton* refreshButton() const { return m_refresh; }

signals:
    void tabClicked(int index);
    void dateButtonClicked(int index);
    void refreshClicked();

private:
    QList<QFrame*> m_shapes;
    QLineEdit* m_dateBoxes[2] = {};
    QPushButton* m_dateButtons[2] = {};
    QPushButton* m_refresh = nullptr;
};

// Places the title bar, the side bar and the bottom strip over `window` and returns the list
// area (window coordinates).
QRect layoutListFrame(QWidget* window, TitleBar* top, SideBar* left, QWidget* bottom);

} // namespace controls
