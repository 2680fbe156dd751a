#pragma once
// frm投诉阅处意见浏览: the whole processing history of one complaint, read-only. One line
// per step (department, position, handler or current holder); a chosen line shows that
// step's investigation and its opinion or transfer reason.

#include <QDialog>
#include <QString>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

class OpinionReviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit OpinionReviewWindow(QWidget* parent = nullptr);

    // Opens the window for the complaint, modally, centred in the main window.
    static void showForComplaint(QWidget* parent, const QString& complaintNumber);

    // The complaint shown (the design keeps it as the window's tag).
    void setComplaintNumber(const QString& number) { m_complaintNumber = number; }
    QString complaintNumber() const { return m_complaintNumber; }

    // Rebuilds the step list from the database; no line is chosen afterwards.
    void loadSteps();
    // Shows the texts of the list's chosen line (nothing when none is chosen).
    void showChosenStep();
    // Centres the window over the main window (the parent's top-level window).
    void centreInMainWindow();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QListWidget* m_steps = nullptr;            // List1
    QLabel* m_chosen = nullptr;                // Label1(3)
    QPlainTextEdit* m_investigation = nullptr; // Text1(0)
    QPlainTextEdit* m_opinion = nullptr;       // Text1(1)
    QPushButton* m_exitButton = nullptr;       // Command1
    QStatusBar* m_statusBar = nullptr;         // StatusBar1
    QString m_complaintNumber;
};
