// Pictures of the client for the user guide. Logs in through the real login window with the
// given employee and password (the database is the one the settings name), opens each asked
// window in the real main window, brings it to the state the guide shows and saves a picture
// of the whole screen:
//
//   desk-screenshots FOLDER EMPLOYEE PASSWORD SHOT...
//
// SHOT: login main reception acceptance processing review statistics categories channels
// replymethods. Run under a display of the guide's size (scripts/screenshots does it all).

#include "shell/fonts.h"
#include "shell/loginwindow.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"

#include "acceptance/acceptancewindow.h"
#include "controls/pagedlist.h"
#include "controls/flexgrid.h"
#include "reception/receptionwindow.h"
#include "statistics/statisticspanels.h"
#include "statistics/statisticswindow.h"
#include "windows.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImageWriter>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

namespace {

QString g_folder;
bool g_failed = false;

void settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QTest::qWait(60);
    }
}

// The whole screen.
void shoot(const QString& name) {
    settle();
    QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB888);
    QImageWriter writer(QDir(g_folder).filePath(name + QStringLiteral(".png")), "png");
    writer.setQuality(0); // the smallest file
    if (!writer.write(image)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(writer.errorString()));
        g_failed = true;
    }
}

template <class T> T* child(QObject* parent, const QString& name) {
    T* found = parent ? parent->findChild<T*>(name) : nullptr;
    if (!found) {
        std::fprintf(stderr, "no control %s\n", qPrintable(name));
        g_failed = true;
    }
    return found;
}

void clickCell(controls::FlexGrid* grid, int row, int col) {
    if (!grid || grid->rows() <= row) {
        std::fprintf(stderr, "no row %d to open\n", row);
        g_failed = true;
        return;
    }
    const QPoint at = grid->visualRect(grid->model()->index(row - 1, col)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
}

void click(QPushButton* button) {
    if (button)
        button->click();
}

QWidget* open(const QString& menu) {
    QWidget* w = MainWindow::instance()->openChild(menu);
    settle();
    return w;
}

void take(const QString& shot) {
    // Each picture shows its own window, at the size it opens with.
    MainWindow::instance()->mdiArea()->closeAllSubWindows();
    settle();
    if (shot == QLatin1String("main")) {
        shoot(shot);
    } else if (shot == QLatin1String("reception")) {
        auto* w = static_cast<ReceptionWindow*>(open(QStringLiteral("投诉接待")));
        w->newComplaint();
        shoot(shot);
    } else if (shot == QLatin1String("acceptance")) {
        auto* w = static_cast<acceptance::AcceptanceWindow*>(open(QStringLiteral("投诉受理")));
        QTest::mouseClick(child<QWidget>(w, QStringLiteral("Label2(1)")), Qt::LeftButton);
        settle();
        clickCell(w->list(acceptance::AcceptanceWindow::InProcess)->grid(), 1, 12);
        shoot(shot);
    } else if (shot == QLatin1String("processing") || shot == QLatin1String("review")) {
        QWidget* w = open(QStringLiteral("投诉处理C"));
        clickCell(child<controls::FlexGrid>(w, QStringLiteral("MSFlexGrid1")), 1, 11);
        settle();
        if (shot == QLatin1String("processing")) {
            click(child<QPushButton>(w, QStringLiteral("Command8")));
            shoot(shot);
        } else {
            QTimer::singleShot(400, [] {
                shoot(QStringLiteral("review"));
                if (QWidget* review = QApplication::activeModalWidget())
                    review->close();
            });
            click(child<QPushButton>(w, QStringLiteral("Command4")));
        }
    } else if (shot == QLatin1String("statistics")) {
        auto* w = static_cast<statistics::StatisticsWindow*>(open(QStringLiteral("投诉信息统计")));
        const QDate today = QDate::currentDate();
        w->dateBar()->setRange(today.addDays(-365), today);
        click(child<QPushButton>(w, QStringLiteral("Command1")));
        shoot(shot);
    } else if (shot == QLatin1String("categories")) {
        open(QStringLiteral("投诉类别设置"));
        shoot(shot);
    } else if (shot == QLatin1String("channels")) {
        open(QStringLiteral("投诉方式设置"));
        shoot(shot);
    } else if (shot == QLatin1String("replymethods")) {
        open(QStringLiteral("投诉回复设置"));
        shoot(shot);
    } else {
        std::fprintf(stderr, "unknown picture %s\n", qPrintable(shot));
        g_failed = true;
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("complaint-desk"));
    QApplication::setApplicationDisplayName(QString());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/app/complaint-desk.png")));
    applyChineseFont(app);
    const QStringList args = QApplication::arguments().mid(1);
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: desk-screenshots FOLDER EMPLOYEE PASSWORD SHOT...\n");
        return 2;
    }
    g_folder = args.at(0);
    QDir().mkpath(g_folder);
    registerWindows();

    LoginWindow login;
    if (!Startup::run(&login, QString()))
        login.show();
    settle();
    login.userBox()->setText(args.at(1));
    login.passwordBox()->setText(args.at(2));
    const QStringList shots = args.mid(3);
    if (shots.contains(QLatin1String("login")))
        shoot(QStringLiteral("login"));
    login.cmdOK_Click();
    settle();
    MainWindow* main = MainWindow::instance();
    if (!main || !main->isVisible()) {
        std::fprintf(stderr, "the login did not reach the main window\n");
        return 1;
    }
    // A bare X server has no window manager to maximise it.
    main->setGeometry(QGuiApplication::primaryScreen()->geometry());
    settle();
    for (const QString& shot : shots)
        if (shot != QLatin1String("login"))
            take(shot);
    return g_failed ? 1 : 0;
}
