/*
 * Runs the complaint category settings window: a CodeListPanel shows one line per category, and
 * the window answers the panel's signals by reading and writing through CategoryStore. Choosing a
 * line re-reads that row by id, so the boxes and the line show what is stored now. The panel's new
 * mode decides whether 确定 adds a category or renames the selected one. Each write passes the line
 * as it was shown; when the store answers Gone or Changed, the window warns, reloads the list
 * through FWXZCL and selects the same id again if it is still there.
 */
#include "categorywindow.h"

#include "data/connection.h"
#include "platform/platform.h"
#include "settings/common/codedtable.h"
#include "settings/common/codelistpanel.h"
#include "shell/module2.h"

#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace settings {

CategoryWindow::CategoryWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm投诉类别设置"));
    setWindowTitle(QStringLiteral("投诉类别设置"));
    m_panel = new CodeListPanel(QStringLiteral("投诉类别"),
                                QStringLiteral("编号和投诉类别不能重复"), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(m_panel);
    setFixedSize(560, 340);

    connect(m_panel, &CodeListPanel::lineChosen, this, [this] { chooseLine(); });
    connect(m_panel, &CodeListPanel::newClicked, this, [this] { newOrCancel(); });
    connect(m_panel, &CodeListPanel::saveClicked, this, [this] { saveCategory(); });
    connect(m_panel, &CodeListPanel::deleteClicked, this, [this] { deleteCategory(); });
    connect(m_panel, &CodeListPanel::exitClicked, this, [this] {
        // Inside an MDI area the parent is the QMdiSubWindow, so closing it removes the frame as
        // well; a window shown on its own closes itself.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    });
    // The list is filled during construction, before the window is first shown; an empty table
    // leaves the boxes blank.
    FWXZCL();
}

void CategoryWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // showEvent runs on every show; the flag centres the window only the first time, so a later
    // move by the user is kept.
    if (!m_centred) {
        m_centred = true;
        CenterInMainWindow(this);
    }
}

void CategoryWindow::showReadError(int number, const QString& description) {
    Platform::message(this, QString::number(number) + QLatin1Char(' ') + description,
                      Platform::executableTitle(), Platform::Icon::Information);
}

void CategoryWindow::FWXZCL() {
    try {
        m_panel->setItems(m_store.list());
        if (m_panel->count() > 0) {
            m_panel->selectLine(0);
            chooseLine();
        }
    } catch (const desk::DbError& e) {
        showReadError(e.number, e.description);
    }
}

void CategoryWindow::chooseLine() {
    const int row = m_panel->selectedRow();
    // With no selection (-1), for example after a delete or on an empty list, the boxes stay as
    // they are.
    if (row < 0)
        return;
    try {
        const std::optional<CodeItem> item = m_store.find(m_panel->lineId(row));
        // A row deleted elsewhere since the list was read finds nothing, and the line and boxes
        // keep their old text.
        if (!item)
            return;
        m_panel->setBoxes(item->code, item->name);
        m_panel->setLineItem(row, *item); // the line as stored now
        m_panel->setNewMode(false);
    } catch (const desk::DbError& e) {
        showReadError(e.number, e.description);
    }
}

void CategoryWindow::newOrCancel() {
    // One button both starts a new entry and cancels it, depending on the mode it finds.
    if (m_panel->isNewMode()) {
        m_panel->setNewMode(false);
        chooseLine();
    } else {
        m_panel->setBoxes(QString(), QString());
        m_panel->focusCode();
        m_panel->setNewMode(true);
    }
}

void CategoryWindow::reportUnwritten(Outcome outcome, const CodeItem& seen) {
    Platform::message(this, unwrittenMessage(outcome, QStringLiteral("投诉类别"), seen),
                      warningTitle(), Platform::Icon::Warning);
    FWXZCL();
    // selectId fails when the category was deleted, and then nothing is selected.
    if (m_panel->selectId(seen.id))
        chooseLine();
}

void CategoryWindow::saveCategory() {
    const QString code = m_panel->code();
    const QString name = m_panel->name();
    if (code.isEmpty() || name.isEmpty()) {
        Platform::message(this, emptyEntryMessage(), warningTitle());
        return;
    }
    const int row = m_panel->selectedRow();
    const CodeItem seen = m_panel->lineItem(row);
    // A code stored earlier keeps working as it is; a new or changed one may hold no blank.
    if (m_panel->isNewMode() || code != seen.code) {
        if (const QString problem = codeProblem(code); !problem.isEmpty()) {
            Platform::message(this, problem, warningTitle());
            return;
        }
    }
    try {
        CodeItem stored;
        if (!m_panel->isNewMode()) {
            if (row < 0)
                return;
            switch (const Outcome outcome = m_store.rename(seen, code, name, &stored)) {
            case Outcome::Done:
                m_panel->setLineItem(row, stored);
                m_panel->setNewMode(false);
                break;
            // Nothing was written, and the boxes keep the typed text so it can be corrected.
            case Outcome::CodeTaken:
                Platform::message(this, codeTakenMessage(), warningTitle());
                break;
            case Outcome::Gone:
            case Outcome::Changed:
                reportUnwritten(outcome, seen);
                break;
            }
        } else {
            // add answers only Done or CodeTaken, so any other result is shown as a taken code.
            if (m_store.add(code, name, &stored) != Outcome::Done) {
                Platform::message(this, codeTakenMessage(), warningTitle());
                return;
            }
            // The new line goes at the end, not into code order; the order by code comes back on
            // the next FWXZCL.
            m_panel->appendItem(stored);
            m_panel->selectLine(m_panel->count() - 1);
            chooseLine();
            m_panel->setNewMode(false);
        }
    } catch (const desk::DbError& e) {
        ShowErrorMessage(e.number, saveRoutineName());
    }
}

void CategoryWindow::deleteCategory() {
    const int row = m_panel->selectedRow();
    if (row < 0)
        return;
    const CodeItem seen = m_panel->lineItem(row);
    if (!Platform::askYesNo(this, QStringLiteral("确信要删除") + m_panel->lineText(row),
                            Platform::executableTitle(), Platform::Icon::Warning))
        return;
    Outcome outcome;
    try {
        // Only the store call is guarded, so a DbError ends the delete before any line is touched.
        outcome = m_store.remove(seen);
    } catch (const desk::DbError& e) {
        ShowErrorMessage(e.number, deleteRoutineName());
        return;
    }
    if (outcome != Outcome::Done) {
        reportUnwritten(outcome, seen);
        return;
    }
    // The line is removed only after Done, and no other line is selected afterwards.
    m_panel->removeLine(row);
    m_panel->setBoxes(QString(), QString());
}

} // namespace settings
