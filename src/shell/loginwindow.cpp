/*
 * Runs the frameless login dialog, which checks the typed number and password and opens the
 * database. It then lets the built-in administrator straight in, or looks up the operator's
 * positions through ShellStore. A single position is taken at once; several are listed for a
 * double-click, and the dialog grows to fit the list. Taking a position stores its trimmed fields
 * on Operator and finishes, which shows the main window only while m_mode is empty. Cancel, Escape
 * and closing the dialog all end the program.
 */
#include "loginwindow.h"

#include "data/connection.h"
#include "platform/operator.h"
#include "platform/platform.h"
#include "shell/store/shellstore.h"
#include "startup.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {
const char* const kAdministratorNo = "chiEf";
const char* const kAdministratorPassword = "quartz";

// Title of the OK routine's error message: the program's executable name.
QString executableName() {
    const QString path = QCoreApplication::applicationFilePath();
    // When Qt cannot report the executable's path, this falls back to the platform's application
    // title. Otherwise it uses the file name without its last suffix, so "desk.exe" gives "desk".
    return path.isEmpty() ? Platform::applicationTitle() : QFileInfo(path).completeBaseName();
}
} // namespace

LoginWindow::LoginWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Tallowmark系统"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The dialog starts 300 pixels high; cmdOK_Click may raise the height to make room for the
    // position list.
    setFixedSize(480, 300);

    auto* title = new QLabel(QStringLiteral("投诉管理系统"), this);
    title->setObjectName(QStringLiteral("lblCaption"));
    title->setStyleSheet(QStringLiteral("color:white; font-size:22pt; font-weight:bold;"));
    title->setGeometry(32, 24, 420, 44);

    auto* userCaption = new QLabel(QStringLiteral("工号"), this);
    userCaption->setGeometry(90, 104, 60, 26);
    auto* passwordCaption = new QLabel(QStringLiteral("密码"), this);
    passwordCaption->setGeometry(90, 142, 60, 26);
    for (QLabel* l : {userCaption, passwordCaption})
        l->setStyleSheet(QStringLiteral("color:#1d3b66; font-weight:bold;"));

    m_user = new QLineEdit(this);
    m_user->setObjectName(QStringLiteral("TxtUser"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    for (QLineEdit* e : {m_user, m_password}) {
        e->setFrame(false);
        // A "*" for each character of the password, as the desk staff know it.
        e->setStyleSheet(QStringLiteral("background:white; padding:2px 4px; "
                                        "lineedit-password-character: 42;"));
        // The filter turns Enter into a move to the next field, and selects a field's whole text
        // when it gains focus.
        e->installEventFilter(this);
    }
    m_user->setGeometry(150, 104, 200, 26);
    m_password->setGeometry(150, 142, 200, 26);

    m_ok = new QPushButton(QStringLiteral("登录"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setGeometry(150, 186, 90, 30);
    // Auto-default is off on both buttons, so no button becomes the default and Enter never clicks
    // one. In the fields, eventFilter handles Enter instead.
    m_ok->setAutoDefault(false);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setGeometry(260, 186, 90, 30);
    m_cancel->setAutoDefault(false);

    m_label2 = new QLabel(QStringLiteral("请您选择要登录的岗位"), this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setStyleSheet(QStringLiteral("color:rgb(255,128,0); font-weight:bold;"));
    m_label2->setGeometry(150, 222, 200, 22);
    m_label2->hide();
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setGeometry(150, 246, 300, 44);
    m_list->hide();

    m_label1 = new QLabel(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setStyleSheet(QStringLiteral("color:blue;"));
    m_label1->setGeometry(380, 270, 90, 22);

    setTabOrder(m_user, m_password);
    setTabOrder(m_password, m_ok);
    setTabOrder(m_ok, m_cancel);

    connect(m_ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });

    // The dialog is centred on the primary screen's usable area; with no screen it keeps the
    // position the window system gives it.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void LoginWindow::setVersionText(const QString& text) {
    m_label1->setText(text);
}

// Readies the dialog for a change of operator. It hides any earlier position list and clears the
// password but keeps the number.
void LoginWindow::prepareForSwitch() {
    m_label2->hide();
    m_list->hide();
    m_password->clear();
    setModeText(QStringLiteral("切换"));
    // The same window as at start-up, so it carries the same version text.
    setVersionText(Startup::versionLabel(DESK_VERSION_MAJOR, DESK_VERSION_MINOR));
}

void LoginWindow::cmdOK_Click() {
    const QString user = m_user->text();
    const QString password = m_password->text();
    // Empty fields are turned away here, before the database is opened.
    if (user.isEmpty()) {
        Platform::message(this, QStringLiteral("用户名不能为空!"), QString(),
                          Platform::Icon::Information);
        return;
    }
    if (password.isEmpty()) {
        Platform::message(this, QStringLiteral("密码不能为空!"), QString(),
                          Platform::Icon::Information);
        return;
    }
    // The current operator's details are cleared before anything else, so a failed attempt leaves
    // no one recorded.
    Operator().clear();
    bool busy = false;
    // A database held by another program returns the operator to the dialog to try again; any
    // other failure to open ends the program.
    if (!Startup::OpenDatabase(&busy)) {
        if (busy)
            return; // held by another program for the moment: the operator may try again
        Platform::seam().endProgram(0);
    }

    // The built-in number and password are compared exactly, only after the database is open, and
    // bypass the staff table. The operator is recorded as the super user without setFields being
    // called.
    if (user == QLatin1String(kAdministratorNo) &&
        password == QLatin1String(kAdministratorPassword)) {
        Operator().EmployeeNo = QStringLiteral("超级用户");
        finish();
        return;
    }

    try {
        shell::ShellStore store;
        // Only the password is trimmed for the lookup; the number is passed exactly as typed.
        const QString trimmedPassword = password.trimmed();
        if (!store.passwordMatches(user, trimmedPassword)) {
            Platform::message(this, QStringLiteral("用户名或密码不正确,请重新输入!"), QString(),
                              Platform::Icon::Information);
            return;
        }
        const QVector<shell::StaffPosition> positions = store.positions(user);
        if (positions.isEmpty()) {
            Platform::message(this, QStringLiteral("对不起，您没有岗位，请选择系统管理员"));
            return;
        }
        m_list->clear();
        m_records.clear();
        for (const shell::StaffPosition& position : positions) {
            m_list->addItem(position.line);
            m_records.append(position.fields);
        }
        // With a single position there is nothing to choose, so it is selected and taken at once.
        if (m_list->count() == 1) {
            m_list->setCurrentRow(0);
            choosePosition(0);
            return;
        }
        // The list shows at most four rows, at 22 pixels a row plus 6, with a floor of 44. Three
        // positions give 3*22+6 = 72 pixels; six are capped at 4*22+6 = 94. The dialog then grows
        // so the list, which starts at y 246, has 30 pixels below it, and the version label moves
        // into that gap.
        const int rows = qMin(m_list->count(), 4);
        m_label2->show();
        m_list->resize(m_list->width(), qMax(44, rows * 22 + 6));
        if (height() < 246 + m_list->height() + 30)
            setFixedHeight(246 + m_list->height() + 30);
        m_label1->move(m_label1->x(), height() - 30);
        m_list->show();
    } catch (const desk::DbError& e) {
        // A database error shows its number and description under the executable's name and leaves
        // the dialog open for another attempt.
        Platform::message(this, QString::number(e.number) + QLatin1Char(' ') + e.description,
                          executableName(), Platform::Icon::Information);
    }
}

// A double-click while no row is current does nothing.
void LoginWindow::List1_DblClick() {
    const int line = m_list->currentRow();
    if (line >= 0)
        choosePosition(line);
}

// m_records is filled in step with the list's rows, so a row index is also an index into it; rows
// out of range are ignored. Each field is trimmed before it reaches the operator record.
void LoginWindow::choosePosition(int line) {
    if (line < 0 || line >= m_records.size())
        return;
    QStringList fields;
    for (const QString& f : m_records.at(line))
        fields << f.trimmed();
    Operator().setFields(fields);
    finish();
}

// The main window is shown only while m_mode is empty; otherwise accepting simply returns control
// to whoever called exec().
void LoginWindow::finish() {
    // accept(), not close(): closing a dialog rejects it, and rejecting is Cancel.
    if (m_mode.isEmpty())
        Startup::showMainWindow();
    accept();
}

void LoginWindow::cmdCancel_Click() {
    Platform::seam().endProgram(0);
}

// Escape and closing the window both reach reject(), so both end the program exactly like Cancel
// instead of just hiding the dialog.
void LoginWindow::reject() {
    cmdCancel_Click();
}

bool LoginWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild(); // Enter acts as Tab
            return true;
        }
    } else if (edit && event->type() == QEvent::FocusIn) {
        // The selection is made on the next pass of the event loop, after the line edit has
        // finished handling the focus change; selecting right away could be undone by the click
        // that gave focus.
        QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        // Going back to the number field hides the position list, so a list built for an earlier
        // number cannot be picked.
        if (edit == m_user) {
            m_label2->hide();
            m_list->hide();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The dialog has no frame of its own, so it draws one: a 90-pixel blue gradient header behind the
// title, a pale gradient body, and a one-pixel border. The border's rectangle is shrunk by one so
// its right and bottom edges fall inside the widget.
void LoginWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient head(0, 0, 0, 90);
    head.setColorAt(0, QColor(38, 92, 160));
    head.setColorAt(1, QColor(120, 170, 220));
    p.fillRect(QRect(0, 0, width(), 90), head);
    QLinearGradient body(0, 90, 0, height());
    body.setColorAt(0, QColor(232, 240, 250));
    body.setColorAt(1, QColor(200, 218, 240));
    p.fillRect(QRect(0, 90, width(), height() - 90), body);
    p.setPen(QColor(30, 70, 130));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
