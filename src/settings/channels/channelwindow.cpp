/*
 * Runs the complaint channel settings window. A CodeListPanel lists the channels, and a
 * DepartmentGridPanel set into it shows the selected channel's receiving departments, with a
 * department tree to pick from. Selecting a line re-reads the channel by id, then rebuilds the
 * grid from the code box through 刷新处理部门. m_departmentRows is kept in step with grid rows 1, 2, …,
 * so grid row r maps to the stored row at index r - 1. Channel writes follow the guarded
 * Done/Gone/Changed answers of ChannelStore. After each department delete or pick, the grid is
 * read again, so it shows the stored state.
 */
#include "channelwindow.h"

#include "controls/flexgrid.h"
#include "data/connection.h"
#include "departmentgridpanel.h"
#include "platform/platform.h"
#include "processing/picker/departmentpicker.h"
#include "settings/common/codedtable.h"
#include "settings/common/codelistpanel.h"
#include "shell/module2.h"

#include <QMdiSubWindow>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace settings {

using Col = DepartmentGridPanel::Column;

ChannelWindow::ChannelWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm投诉方式设置"));
    setWindowTitle(QStringLiteral("投诉方式设置"));
    m_panel = new CodeListPanel(QStringLiteral("投诉方式"),
                                QStringLiteral("编号和投诉方式不能重复"), this);
    // The grid panel is owned by the list panel and placed into it as its extra part.
    m_departments = new DepartmentGridPanel(m_panel);
    m_panel->setExtra(m_departments);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(m_panel);
    setFixedSize(760, 480);

    connect(m_panel, &CodeListPanel::lineChosen, this, [this] { chooseLine(); });
    connect(m_panel, &CodeListPanel::newClicked, this, [this] { newOrCancel(); });
    connect(m_panel, &CodeListPanel::saveClicked, this, [this] { saveChannel(); });
    connect(m_panel, &CodeListPanel::deleteClicked, this, [this] { deleteChannel(); });
    connect(m_panel, &CodeListPanel::exitClicked, this, [this] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    });
    connect(m_departments, &DepartmentGridPanel::gridClicked, this,
            [this](int row, int col) { clickGrid(row, col); });
    connect(m_departments, &DepartmentGridPanel::nodeClicked, this,
            [this](QTreeWidgetItem* node) { pickDepartment(node); });
    load();
}

void ChannelWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_centred) {
        m_centred = true;
        CenterInMainWindow(this);
    }
}

void ChannelWindow::showReadError(int number, const QString& description) {
    Platform::message(this, QString::number(number) + QLatin1Char(' ') + description,
                      Platform::executableTitle(), Platform::Icon::Information);
}

// The new mode and the read-only state of the code box always change together: only a new channel
// gets a typed code.
void ChannelWindow::setNewMode(bool on) {
    m_panel->setNewMode(on);
    // In edit mode the code names the channel being renamed; it is not to be typed over.
    m_panel->setCodeReadOnly(!on);
}

void ChannelWindow::load() {
    // The grid is cleared first, so a failed read leaves it empty rather than showing the previous
    // channel.
    m_departments->resetGrid();
    setNewMode(false);
    try {
        m_store.reopen();
        // The tree is filled before FWXZCL because 刷新处理部门 looks up department names in it.
        picker::fillDepartmentTree(m_departments->tree(),
                                   picker::departmentForest(picker::PickerStore().departments()));
    } catch (const desk::DbError& e) {
        showReadError(e.number, e.description);
    }
    // The list is still loaded after a failed tree read; department cells then stay blank, since
    // no tree node matches.
    FWXZCL();
}

void ChannelWindow::FWXZCL() {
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

void ChannelWindow::chooseLine() {
    const int row = m_panel->selectedRow();
    if (row < 0)
        return;
    try {
        if (const std::optional<CodeItem> item = m_store.find(m_panel->lineId(row))) {
            m_panel->setBoxes(item->code, item->name);
            m_panel->setLineItem(row, *item); // the line as stored now
            setNewMode(false);
        }
        // The grid is refreshed even when the row was not found, and it uses the code box, so it
        // must follow setBoxes.
        刷新处理部门();
    } catch (const desk::DbError& e) {
        showReadError(e.number, e.description);
    }
}

void ChannelWindow::刷新处理部门() {
    // The read comes before resetGrid, so a DbError leaves the current grid in place.
    const QVector<ReceivingDepartment> rows = m_store.departments(m_panel->code());
    controls::FlexGrid* grid = m_departments->grid();
    m_departments->resetGrid();
    m_departmentRows = rows;
    grid->setVisible(false);
    for (const ReceivingDepartment& r : rows) {
        const QTreeWidgetItem* node =
            picker::findDepartmentNode(m_departments->tree(), r.departmentCode);
        // Example: stored rows with ids 12 and 15 become grid rows 1 and 2, numbered 1 and 2, with
        // the hidden ids "12" and "15". A department code with no node in the tree shows a blank
        // name.
        m_departments->appendRow(node ? node->text(0) : QString(), QString::number(r.id));
    }
    // The empty last row, with no id, is where a new department is picked; the pick button starts
    // on it.
    m_departments->appendRow(QString(), QString());
    grid->setVisible(true);
    m_departments->placePickButton(grid->rows() - 1);
}

void ChannelWindow::refreshDepartmentsQuietly() {
    try {
        刷新处理部门();
    } catch (const desk::DbError& e) {
        showReadError(e.number, e.description);
    }
}

void ChannelWindow::newOrCancel() {
    if (m_panel->isNewMode()) {
        setNewMode(false);
        chooseLine();
    } else {
        m_panel->setBoxes(QString(), QString());
        setNewMode(true);
        m_panel->focusCode();
        // A new channel has no stored departments yet, so the grid and its rows are cleared
        // together.
        m_departments->resetGrid();
        m_departmentRows.clear();
    }
}

void ChannelWindow::reportUnwritten(Outcome outcome, const CodeItem& seen) {
    Platform::message(this, unwrittenMessage(outcome, QStringLiteral("投诉方式"), seen),
                      warningTitle(), Platform::Icon::Warning);
    FWXZCL();
    if (m_panel->selectId(seen.id))
        chooseLine();
}

void ChannelWindow::reportDepartmentUnwritten(Outcome outcome) {
    // Gone and Changed each get their own message, and after both the grid is read again.
    Platform::message(this,
                      outcome == Outcome::Gone
                          ? QStringLiteral("这个处理部门已被其他用户删除，表格已重新读取。")
                          : QStringLiteral("这个处理部门已被其他用户修改，表格已重新读取，"
                                           "请核对后再操作。"),
                      warningTitle(), Platform::Icon::Warning);
    refreshDepartmentsQuietly();
}

void ChannelWindow::saveChannel() {
    const QString code = m_panel->code();
    const QString name = m_panel->name();
    if (code.isEmpty() || name.isEmpty()) {
        Platform::message(this, emptyEntryMessage(), warningTitle());
        return;
    }
    try {
        if (!m_panel->isNewMode()) {
            // The code box is read-only here: the selected line's channel gets the name.
            const int row = m_panel->selectedRow();
            if (row < 0)
                return;
            const CodeItem seen = m_panel->lineItem(row);
            const Outcome outcome = m_store.rename(seen, name);
            if (outcome != Outcome::Done) {
                reportUnwritten(outcome, seen);
                return;
            }
            // The line is updated from the typed name without reading it back; the code and id
            // stay as shown.
            m_panel->setLineItem(row, {seen.id, seen.code, name});
            setNewMode(false);
        } else {
            // The code is checked only in new mode, because otherwise the box is read-only and
            // holds the stored code.
            if (const QString problem = codeProblem(code); !problem.isEmpty()) {
                Platform::message(this, problem, warningTitle());
                return;
            }
            CodeItem stored;
            if (m_store.add(code, name, &stored) != Outcome::Done) {
                Platform::message(this, codeTakenMessage(), warningTitle());
                return;
            }
            m_panel->appendItem(stored);
            m_panel->selectLine(m_panel->count() - 1);
            // chooseLine reads the new row back and fills the grid with any rows already stored
            // under this code.
            chooseLine();
            setNewMode(false);
        }
    } catch (const desk::DbError& e) {
        ShowErrorMessage(e.number, saveRoutineName());
    }
}

void ChannelWindow::deleteChannel() {
    const int row = m_panel->selectedRow();
    if (row < 0)
        return;
    const CodeItem seen = m_panel->lineItem(row);
    if (!Platform::askYesNo(this, QStringLiteral("确信要删除") + m_panel->lineText(row),
                            Platform::executableTitle(), Platform::Icon::Warning))
        return;
    Outcome outcome;
    try {
        outcome = m_store.remove(seen);
    } catch (const desk::DbError& e) {
        ShowErrorMessage(e.number, deleteRoutineName());
        return;
    }
    if (outcome != Outcome::Done) {
        reportUnwritten(outcome, seen);
        return;
    }
    m_panel->removeLine(row);
    m_panel->setBoxes(QString(), QString());
}

void ChannelWindow::clickGrid(int row, int col) {
    controls::FlexGrid* grid = m_departments->grid();
    // Grid row 0 is the header.
    if (row < 1)
        return; // the header
    const QString id = grid->textMatrix(row, Col::ColId);
    if (col == Col::ColAction && id.isEmpty())
        return; // the empty row has nothing to delete
    m_departments->hidePicker();
    // With only the header left there is no row to act on.
    if (grid->rows() <= 1)
        return;
    if (col == Col::ColAction) {
        const QString question = QStringLiteral("确认要删除 ") +
                                 grid->textMatrix(row, Col::ColDepartment) +
                                 QStringLiteral(" 这个处理部门？");
        if (!Platform::askYesNo(this, question, QString(), Platform::Icon::None))
            return;
        // QVector::value gives an empty row with id 0 when row - 1 is out of range; the guarded
        // delete then finds nothing.
        const ReceivingDepartment seen = m_departmentRows.value(row - 1);
        try {
            const Outcome outcome = m_store.removeDepartment(seen);
            if (outcome != Outcome::Done) {
                reportDepartmentUnwritten(outcome);
                return;
            }
        } catch (const desk::DbError& e) {
            showReadError(e.number, e.description);
        }
        // The grid is read again even after a DbError, so it shows what is stored.
        refreshDepartmentsQuietly();
        return;
    }
    // A click in any other column moves the pick button to that row's department cell.
    m_departments->placePickButton(row);
}

void ChannelWindow::pickDepartment(QTreeWidgetItem* node) {
    controls::FlexGrid* grid = m_departments->grid();
    // placePickButton sets the grid's current row, so this is the row whose button opened the
    // tree.
    const int row = grid->row();
    if (!node || row < 1)
        return;
    // The grid belongs to the selected channel; without one (it was just deleted) there is
    // nothing to pick for.
    const int line = m_panel->selectedRow();
    if (line < 0 || m_panel->isNewMode()) {
        m_departments->hidePicker();
        return;
    }
    const CodeItem channel = m_panel->lineItem(line);
    const QString text = node->text(0);
    // The empty last row has no stored row behind it.
    const ReceivingDepartment seen = grid->textMatrix(row, Col::ColId).isEmpty()
                                         ? ReceivingDepartment{}
                                         : m_departmentRows.value(row - 1);
    // The picked name shows at once; the refresh below replaces it with the stored state.
    grid->setTextMatrix(row, Col::ColDepartment, text);
    m_departments->tree()->hide();
    try {
        const Outcome outcome = m_store.pickDepartment(seen, channel, lineCode(text));
        // For a new row, Gone means the channel itself was deleted or changed, so it is reported
        // as a channel and the list is reloaded.
        if (outcome == Outcome::Gone && seen.id == 0) {
            reportUnwritten(outcome, channel);
            return;
        }
        if (outcome != Outcome::Done) {
            reportDepartmentUnwritten(outcome);
            return;
        }
    } catch (const desk::DbError& e) {
        showReadError(e.number, e.description);
    }
    refreshDepartmentsQuietly(); // the stored state, also after a failure
}

} // namespace settings
