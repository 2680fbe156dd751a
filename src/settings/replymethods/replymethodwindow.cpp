/*
 * Builds the reply-method window. ReplyMethodPanel is the widget half (list List1, box Text1, four
 * buttons), and ReplyMethodWindow holds the rules, linked by the panel's signals. Each line holds
 * a method's name as its text and its id in a data role; the window reads these back as the
 * ReplyMethod `seen` it hands to ReplyMethodStore, so writes apply only to the row as shown. New
 * mode lives in the new button's caption, and the enabled states of save and delete follow the
 * selection, the box and the mode. After an unwritten outcome the list is reloaded and the
 * affected line chosen again where it still exists.
 */
#include "replymethodwindow.h"

#include "controls/panelwidgets.h"
#include "data/connection.h"
#include "platform/platform.h"
#include "settings/common/codelistpanel.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace settings {

namespace {
// The id is the only extra data; the name is the line's text.
constexpr int IdRole = Qt::UserRole;
}

// ---------------------------------------------------------------- the panel

ReplyMethodPanel::ReplyMethodPanel(QWidget* parent) : QWidget(parent) {
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_chooser = new LineChooser(m_list);
    m_box = new QLineEdit(this);
    m_box->setObjectName(QStringLiteral("Text1"));
    m_box->setMaxLength(50); // the column's length
    m_newButton = controls::commandButton(QStringLiteral("Command1"), QStringLiteral("新增"), this);
    m_saveButton =
        controls::commandButton(QStringLiteral("Command2"), QStringLiteral("保存"), this);
    m_deleteButton =
        controls::commandButton(QStringLiteral("Command3"), QStringLiteral("删除"), this);
    m_exitButton = controls::commandButton(QStringLiteral("cmdExit"), QStringLiteral("退出"), this);

    auto* listCaption = new QLabel(QStringLiteral("答复方式列表"), this);
    auto* left = new QVBoxLayout;
    left->addWidget(listCaption);
    left->addWidget(m_list, 1);
    auto* boxRow = new QHBoxLayout;
    boxRow->addWidget(controls::fieldLabel(QStringLiteral("答复方式"), this));
    boxRow->addWidget(m_box, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_newButton, m_saveButton, m_deleteButton, m_exitButton})
        buttons->addWidget(b);
    auto* right = new QVBoxLayout;
    // The spacing matches the list caption's height so the box row lines up with the top of the
    // list.
    right->addSpacing(listCaption->sizeHint().height());
    right->addLayout(boxRow);
    right->addStretch(1);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left, 2);
    layout->addLayout(right, 3);
    setTabOrder(m_list, m_box);
    setTabOrder(m_box, m_newButton);
    setTabOrder(m_newButton, m_saveButton);
    setTabOrder(m_saveButton, m_deleteButton);
    setTabOrder(m_deleteButton, m_exitButton);

    // The filter turns the box's focus loss into boxLeft; textEdited fires on typing only, not on
    // setText, so the window's own fills never reach editBox.
    m_box->installEventFilter(this);
    connect(m_box, &QLineEdit::textEdited, this, &ReplyMethodPanel::boxEdited);
    connect(m_chooser, &LineChooser::lineChosen, this, &ReplyMethodPanel::lineChosen);
    connect(m_newButton, &QPushButton::clicked, this, &ReplyMethodPanel::newClicked);
    connect(m_saveButton, &QPushButton::clicked, this, &ReplyMethodPanel::saveClicked);
    connect(m_deleteButton, &QPushButton::clicked, this, &ReplyMethodPanel::deleteClicked);
    connect(m_exitButton, &QPushButton::clicked, this, &ReplyMethodPanel::exitClicked);
}

bool ReplyMethodPanel::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the box for another control; the window losing the focus as a whole is not it.
    if (watched == m_box && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            emit boxLeft();
    }
    // The filter never consumes the event.
    return QWidget::eventFilter(watched, event);
}

void ReplyMethodPanel::setMethods(const QVector<ReplyMethod>& methods) {
    // Rebuilt quietly; afterwards nothing is selected.
    m_chooser->quietly([&] {
        m_list->clear();
        for (const ReplyMethod& m : methods)
            appendMethod(m);
    });
    m_chooser->selectQuietly(-1);
}
void ReplyMethodPanel::appendMethod(const ReplyMethod& method) {
    auto* line = new QListWidgetItem(method.name, m_list);
    line->setData(IdRole, method.id);
}
QStringList ReplyMethodPanel::lines() const {
    QStringList out;
    // Texts in row order, so an index from findReplyMethod is a row.
    for (int r = 0; r < m_list->count(); ++r)
        out << m_list->item(r)->text();
    return out;
}
int ReplyMethodPanel::count() const {
    return m_list->count();
}
qint64 ReplyMethodPanel::lineId(int row) const {
    const QListWidgetItem* item = m_list->item(row);
    return item ? item->data(IdRole).toLongLong() : 0;
}
QString ReplyMethodPanel::lineText(int row) const {
    const QListWidgetItem* item = m_list->item(row);
    return item ? item->text() : QString();
}
void ReplyMethodPanel::setLineText(int row, const QString& text) {
    if (QListWidgetItem* item = m_list->item(row))
        item->setText(text);
}
void ReplyMethodPanel::removeLine(int row) {
    m_chooser->quietly([&] { delete m_list->takeItem(row); });
    m_chooser->selectQuietly(-1);
}
int ReplyMethodPanel::selectedRow() const {
    return m_chooser->selectedRow();
}
void ReplyMethodPanel::selectLine(int row) {
    m_chooser->selectQuietly(row);
}
QString ReplyMethodPanel::text() const {
    return m_box->text();
}
void ReplyMethodPanel::setText(const QString& text) {
    m_box->setText(text);
}
void ReplyMethodPanel::focusText() {
    m_box->setFocus();
}
bool ReplyMethodPanel::isNewMode() const {
    return m_newButton->text() == QStringLiteral("取消");
}
void ReplyMethodPanel::setNewMode(bool on) {
    m_newButton->setText(on ? QStringLiteral("取消") : QStringLiteral("新增"));
}
// Sets both buttons at once; editBox is the one other place that enables save.
void ReplyMethodPanel::setButtons(bool save, bool remove) {
    m_saveButton->setEnabled(save);
    m_deleteButton->setEnabled(remove);
}

// ---------------------------------------------------------------- the window

ReplyMethodWindow::ReplyMethodWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm回复方式设置"));
    setWindowTitle(QStringLiteral("回复方式设置"));
    m_panel = new ReplyMethodPanel(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(m_panel);
    setFixedSize(540, 320);

    connect(m_panel, &ReplyMethodPanel::lineChosen, this, [this] { chooseLine(); });
    connect(m_panel, &ReplyMethodPanel::boxLeft, this, [this] { leaveBox(); });
    connect(m_panel, &ReplyMethodPanel::boxEdited, this, [this] { editBox(); });
    connect(m_panel, &ReplyMethodPanel::newClicked, this, [this] { newOrCancel(); });
    connect(m_panel, &ReplyMethodPanel::saveClicked, this, [this] { saveMethod(); });
    connect(m_panel, &ReplyMethodPanel::deleteClicked, this, [this] { deleteMethod(); });
    // Inside an MDI area the parent is the subwindow frame, which is closed; otherwise the window
    // closes itself.
    connect(m_panel, &ReplyMethodPanel::exitClicked, this, [this] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    });
    m_panel->setButtons(false, false);
    loadList();
}

void ReplyMethodWindow::showError(int number, const QString& description) {
    // The number and description are joined without a separator: 3 and "x" give "3x".
    Platform::message(this, QString::number(number) + description, Platform::executableTitle(),
                      Platform::Icon::Information);
}

void ReplyMethodWindow::selectAndChoose(int row) {
    // selectLine announces nothing, so chooseLine runs here to fill the box and buttons.
    m_panel->selectLine(row);
    chooseLine();
}

void ReplyMethodWindow::loadList() {
    try {
        m_panel->setMethods({}); // emptied first: a failed read leaves an empty list
        m_panel->setMethods(m_store.list());
        // The first line is chosen after every load, so a line is always chosen in a non-empty
        // list.
        if (m_panel->count() > 0)
            selectAndChoose(0);
    } catch (const desk::DbError& e) {
        showError(e.number, e.description);
    }
}

void ReplyMethodWindow::chooseLine() {
    const int row = m_panel->selectedRow();
    // With no selection the box and buttons stay as they are.
    if (row < 0)
        return;
    m_panel->setText(m_panel->lineText(row));
    // Choosing a line ends new mode.
    m_panel->setNewMode(false);
    m_panel->setButtons(true, true);
}

void ReplyMethodWindow::newOrCancel() {
    // Cancel clears the box and disables both; New enables only save, as there is no row to delete
    // yet.
    if (m_panel->isNewMode()) {
        m_panel->setNewMode(false);
        m_panel->setButtons(false, false);
        m_panel->setText(QString());
    } else {
        m_panel->setNewMode(true);
        m_panel->setButtons(true, false);
        m_panel->setText(QString());
        m_panel->focusText();
    }
}

void ReplyMethodWindow::leaveBox() {
    // Only disables: a box with text leaves the buttons untouched.
    if (m_panel->text().trimmed().isEmpty())
        m_panel->setButtons(false, false);
}

void ReplyMethodWindow::editBox() {
    // A name to store: a new one, or the selected line's new name.
    if (!m_panel->text().trimmed().isEmpty() &&
        (m_panel->isNewMode() || m_panel->selectedRow() >= 0))
        m_panel->saveButton()->setEnabled(true);
}

void ReplyMethodWindow::reloadAt(qint64 id) {
    loadList();
    for (int r = 0; r < m_panel->count(); ++r) {
        if (m_panel->lineId(r) == id) {
            selectAndChoose(r);
            return;
        }
    }
}

void ReplyMethodWindow::reportTaken(const QString& name) {
    Platform::message(this, replyMethodExistsMessage(name), QStringLiteral("提示"),
                      Platform::Icon::Information);
    loadList();
    const int existing = findReplyMethod(m_panel->lines(), name);
    if (existing >= 0)
        selectAndChoose(existing);
}

void ReplyMethodWindow::reportUnwritten(Outcome outcome, const ReplyMethod& seen) {
    const QString what = QStringLiteral("答复方式");
    // Any outcome but Gone gets the changed message.
    Platform::message(this,
                      outcome == Outcome::Gone ? goneMessage(what, seen.name)
                                               : changedMessage(what, seen.name),
                      QStringLiteral("提示"), Platform::Icon::Warning);
    reloadAt(seen.id);
}

void ReplyMethodWindow::saveMethod() {
    const QString name = replyMethodName(m_panel->text());
    if (name.isEmpty())
        return;
    // The shown lines are checked before the store, matching text exactly. Saving the selected
    // line unchanged also lands here: it reports the name as existing and chooses that line again.
    const int existing = findReplyMethod(m_panel->lines(), name);
    if (existing >= 0) {
        Platform::message(this, replyMethodExistsMessage(m_panel->lineText(existing)),
                          QStringLiteral("提示"), Platform::Icon::Information);
        selectAndChoose(existing);
        return;
    }
    try {
        if (m_panel->isNewMode()) {
            qint64 id = 0;
            // add returns only Done or CodeTaken, so anything else is a name taken by another
            // desk.
            if (m_store.add(name, &id) != Outcome::Done) {
                reportTaken(name);
                return;
            }
            // Appended locally without a reload; the id is 0 when the read-back found no row.
            m_panel->appendMethod({id, name});
            selectAndChoose(m_panel->count() - 1);
        } else {
            // Only a selected line can be renamed: its id names the row.
            const int row = m_panel->selectedRow();
            if (row < 0)
                return;
            // `seen` comes from the line, not the box, which already holds the new name.
            const ReplyMethod seen{m_panel->lineId(row), m_panel->lineText(row)};
            switch (const Outcome outcome = m_store.rename(seen, name)) {
            case Outcome::Done:
                m_panel->setLineText(row, name);
                break;
            case Outcome::CodeTaken:
                reportTaken(name);
                return;
            case Outcome::Gone:
            case Outcome::Changed:
                reportUnwritten(outcome, seen);
                return;
            }
        }
        // Runs after both successful paths: the line stays selected, but both buttons are off
        // until the operator chooses or edits again.
        m_panel->setNewMode(false);
        m_panel->setButtons(false, false);
    } catch (const desk::DbError& e) {
        showError(e.number, e.description);
    }
}

void ReplyMethodWindow::deleteMethod() {
    const int row = m_panel->selectedRow();
    if (m_panel->text().trimmed().isEmpty() || row < 0)
        return;
    // The question names the line that will be deleted, not what the box holds by now.
    const ReplyMethod seen{m_panel->lineId(row), m_panel->lineText(row)};
    if (!Platform::askYesNo(this,
                            QStringLiteral("答复方式【") + seen.name +
                                QStringLiteral("】的将被删除，您确定吗？"),
                            QStringLiteral("系统提示"), Platform::Icon::Warning))
        return;
    Outcome outcome;
    // Only the store call is guarded; the panel updates follow once the row is known deleted.
    try {
        outcome = m_store.remove(seen);
    } catch (const desk::DbError& e) {
        showError(e.number, e.description);
        return;
    }
    if (outcome != Outcome::Done) {
        reportUnwritten(outcome, seen);
        return;
    }
    m_panel->removeLine(row);
    if (m_panel->count() > 0) {
        // Example: deleting row 4 of 5 leaves 4 lines and chooses qMin(4, 3) = 3, the new last
        // line; deleting row 1 chooses the line that moved up into row 1.
        selectAndChoose(qMin(row, m_panel->count() - 1));
    } else {
        m_panel->setText(QString());
        m_panel->setButtons(false, false);
    }
}

} // namespace settings
