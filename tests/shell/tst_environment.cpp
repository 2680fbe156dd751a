// What the client finds around it, when it is not what it should be: the background
// picture, the settings store, the launcher argument, the program folder.

#include "common/fakeseam.h"
#include "common/testdb.h"
#include "fixture.h"

#include "data/connection.h"
#include "data/settings.h"
#include "platform/operator.h"
#include "platform/platform.h"
#include "shell/loginwindow.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray validBitmap() {
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// A bitmap header that claims 100,000 × 100,000 pixels and holds none.
QByteArray enormousBitmap() {
    QByteArray b = validBitmap().left(54);
    auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xff);
    };
    put32(18, 100000);
    put32(22, 100000);
    return b;
}

const QString kLauncher =
    QStringLiteral("1001,张丽,D01,客户服务中心,P01,接待员,L1,职能部门,G1,管理岗");

} // namespace

class TestEnvironment : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_db;

private slots:
    void initTestCase() {
        m_db = testdb::create(m_dir.path(), organisationFixture());
        QVERIFY(!m_db.isEmpty());
    }
    void init() {
        Operator().clear();
        LauncherArgument().clear();
        delete MainWindow::instance();
    }
    void cleanup() { Platform::setProgramFolder(QString()); }

    void backgroundPicture_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("shown");
        QTest::newRow("picture") << validBitmap() << false << true;
        QTest::newRow("missing") << QByteArray() << false << false;
        QTest::newRow("not a picture")
            << QByteArray("MDI.BMP was lost in a copy") << false << false;
        QTest::newRow("claims to be enormous") << enormousBitmap() << false << false;
        QTest::newRow("a folder of that name") << QByteArray() << true << false;
    }
    // Whatever stands in the program folder, the main window opens; only a readable
    // picture becomes its background, anything else leaves the plain colour.
    void backgroundPicture() {
        QFETCH(QByteArray, content);
        QFETCH(bool, folder);
        QFETCH(bool, shown);
        QTemporaryDir program;
        const QString picture = program.filePath(QStringLiteral("MDI.BMP"));
        if (folder)
            QVERIFY(QDir().mkdir(picture));
        else if (!content.isEmpty())
            writeFile(picture, content);
        Platform::setProgramFolder(program.path());
        FakeSeam seam;
        MainWindow w;
        w.resize(800, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_COMPARE(w.mdiArea()->background().style() == Qt::TexturePattern, shown);
        QVERIFY(seam.messages.isEmpty());
    }

    void settingsTypes_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("password");
        QTest::newRow("comma, unquoted") << "PWD=se,cret"
                                         << "se,cret";
        QTest::newRow("comma, quoted") << "PWD=\"se,cret\""
                                       << "\"se,cret\"";
        QTest::newRow("digits") << "PWD=1234"
                                << "1234";
        QTest::newRow("bytes") << "PWD=@ByteArray(desk)"
                               << "@ByteArray(desk)";
        QTest::newRow("no text form") << "PWD=@Rect(1 2 3 4)"
                                      << "@Rect(1 2 3 4)";
        QTest::newRow("unknown type") << "PWD=@Variant(\\0\\0\\0\\x7f)"
                                      << "@Variant(\\0\\0\\0\\x7f)";
    }
    // A settings file written by hand: each value is read exactly as it stands after the
    // first '=', whatever it looks like.
    void settingsTypes() {
        QFETCH(QString, line);
        QFETCH(QString, password);
        desk::writeDbSettings({});
        writeFile(desk::dbSettingsLocation(),
                  QStringLiteral("[DBConfig]\nSvr=server\nUID=desk\n%1\nDBname=TS2011\n")
                      .arg(line)
                      .toUtf8());
        const desk::DbSettings s = desk::readDbSettings();
        QCOMPARE(s.pwd, password);
        QCOMPARE(s.svr, QStringLiteral("server"));
        QCOMPARE(s.dbname, QStringLiteral("TS2011"));
    }

    // A database path with a comma, written by hand without quotes, opens that file.
    void databasePathWithComma() {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("desk,2011"));
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(QFile::copy(m_db, folder + QStringLiteral("/desk.db")));
        desk::writeDbSettings({});
        writeFile(desk::dbSettingsLocation(),
                  QStringLiteral("[DBConfig]\nSvr=%1/desk.db\n").arg(folder).toUtf8());
        FakeSeam seam;
        QVERIFY2(Startup::OpenDatabase(), qPrintable(seam.texts().join(QLatin1Char('\n'))));
    }

    void launcherCommas_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("as it should be") << kLauncher << true;
        QTest::newRow("trailing comma") << kLauncher + QLatin1Char(',') << true;
        QTest::newRow("comma in the last name") << kLauncher + QStringLiteral(",副") << true;
        QTest::newRow("leading comma") << QLatin1Char(',') + kLauncher << false;
        QTest::newRow("comma in the name")
            << QStringLiteral("1001,张,丽,D01,客户服务中心,P01,接待员,L1,职能部门,G1,管理岗")
            << false;
        QTest::newRow("two commas together")
            << QStringLiteral("1001,张丽,,D01,客户服务中心,P01,接待员,L1,职能部门,G1,管理岗")
            << false;
        QTest::newRow("comma in the department name")
            << QStringLiteral("1001,张丽,D01,客户,服务中心,P01,接待员,L1,职能部门,G1,管理岗")
            << false;
    }
    // A comma inside a field shifts the fields after it: the position no longer belongs to
    // the department, so the start falls back to the login with a message instead of
    // recording complaints under a name taken for a code.
    void launcherCommas() {
        QFETCH(QString, argument);
        QFETCH(bool, accepted);
        desk::writeDbSettings({m_db, {}, {}, {}});
        FakeSeam seam;
        LoginWindow login;
        QCOMPARE(Startup::run(&login, argument), accepted);
        QCOMPARE(MainWindow::instance() != nullptr, accepted);
        QCOMPARE(LauncherArgument().isEmpty(), !accepted); // refused: interactive mode
        if (accepted) {
            QVERIFY(seam.messages.isEmpty());
            QCOMPARE(Operator().DepartmentCode, QStringLiteral("D01"));
            QCOMPARE(Operator().PositionCode, QStringLiteral("P01"));
        } else {
            QCOMPARE(seam.messages.size(), 1);
            QVERIFY2(seam.messages[0].text.contains(QStringLiteral("请在登录窗口登录")),
                     qPrintable(seam.messages[0].text));
        }
    }

    // A program folder that cannot take "Command.Dll": the change of user still closes the
    // windows and turns to the launcher, and the operator learns that the request was lost.
    void changeOfUserWithReadOnlyProgramFolder() {
        const QString program = m_dir.filePath(QStringLiteral("installed"));
        writeFile(program, "not a folder");
        Platform::setProgramFolder(program);
        FakeSeam seam;
        LauncherArgument() = kLauncher;
        MainWindow w;
        w.openChild(QStringLiteral("关于软件"));
        w.注销();
        QTRY_VERIFY(w.mdiArea()->subWindowList().isEmpty());
        QCOMPARE(seam.messages.size(), 1);
        QVERIFY2(seam.messages[0].text.contains(QStringLiteral("Command.Dll")),
                 qPrintable(seam.messages[0].text));
        QCOMPARE(seam.activated, QStringList{QStringLiteral("Tallowmark系统2011版")});
    }
};

QTEST_MAIN(TestEnvironment)
#include "tst_environment.moc"
