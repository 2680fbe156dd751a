// Attachments against a real SQLite database built from the shipped schema.

#include "attachments/attachmentpanel.h"
#include "common/fakeseam.h"
#include "common/testdb.h"
#include "controls/flexgrid.h"
#include "data/connection.h"
#include "platform/operator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using attachments::AttachmentConfig;
using attachments::AttachmentPanel;

namespace {

// The complaint number that every Window's panel is given and every stored row is filed under, so
// a listing in one test sees exactly the rows that test stored.
const QString kComplaint = QStringLiteral("00000042");

// Reads the stored bytes of one attachment row. A missing row yields the marker "<no row>", which
// differs from any content the tests store, empty content included.
QByteArray storedContent(qint64 id) {
    const desk::Recordset rs = Connection::SharedConnection().query(
        QStringLiteral("Select 文件 From 投诉资料 Where ID = ") + desk::sqlNumber(id));
    return rs.isEmpty() ? QByteArray("<no row>") : rs.value(0, 0).toByteArray();
}

// Counts the rows of 投诉资料 whatever their complaint; init() empties the table, so the count covers
// only rows added by the current test.
int storedCount() {
    return Connection::SharedConnection().query(QStringLiteral("Select ID From 投诉资料")).size();
}

// One window's worth of controls around a panel.
struct Window {
    // Builds the controls a form would own and hands them to the panel. The body runs after
    // `widget` is constructed, and every control is its child, so all are destroyed with the
    // Window.
    explicit Window(const AttachmentConfig& config) {
        grid = new controls::FlexGrid(&widget);
        add = new QPushButton(QStringLiteral("添加资料"), &widget);
        remove = new QPushButton(QStringLiteral("删除资料"), &widget);
        // Remove starts disabled; the tests check that the panel enables it only when a row is
        // clicked, and that listing or deleting turns it off again.
        remove->setEnabled(false);
        panel = new AttachmentPanel(
            grid, add, remove, [] { return kComplaint; }, config, &widget);
    }
    QWidget widget;
    controls::FlexGrid* grid;
    QPushButton* add;
    QPushButton* remove;
    AttachmentPanel* panel;
};

} // namespace

// Every test runs against the one database opened in initTestCase; init() resets its table, the
// Temp folder and the fake seam before each test function and each data row.
class TestAttachments : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void addListAndOpen_data();
    void addListAndOpen();
    void failedAddLeavesNoRow_data();
    void failedAddLeavesNoRow();
    void vanishedAttachmentIsSaidAndListed_data();
    void vanishedAttachmentIsSaidAndListed();
    void deleteRenumbers_data();
    void deleteRenumbers();
    void investigationAddAndDelete_data();
    void investigationAddAndDelete();
    void gridClick_data();
    void gridClick();
    void storedNameStaysInsideTemp_data();
    void storedNameStaysInsideTemp();
    void readOnlyProgramFolder();
    void browseLinkStaysInView_data();
    void browseLinkStaysInView();

private:
    QString writeSource(const QString& name, const QByteArray& bytes);
    qint64 store(const QString& fileName, const QByteArray& bytes, const QString& type,
                 const QString& uploader);
    // The folder the panel writes attachments into before opening them, as addListAndOpen checks;
    // init() removes it so no test finds files left by another.
    QString tempFolder() const { return Platform::programFolder() + QStringLiteral("/Temp"); }

    // Holds the database file and the source files for the whole run, and is removed when the test
    // object is destroyed.
    QTemporaryDir m_dir;
    // Constructing it installs it as the platform seam, so every dialog, question and open request
    // the panel makes is recorded here instead of shown.
    FakeSeam m_seam;
};

void TestAttachments::initTestCase() {
    QVERIFY(m_dir.isValid());
    // testdb::create returns the database path, or an empty string on failure, which stops the run
    // before any test touches a missing database.
    const QString db = testdb::create(m_dir.path());
    QVERIFY(!db.isEmpty());
    QVERIFY(Connection::ConnectDatabase(QString(), QString(), QString(), db));
    // 1001 is the uploader that added rows record, and the number the investigation checks compare
    // against.
    Operator().EmployeeNo = QStringLiteral("1001");
}

void TestAttachments::init() {
    Connection::SharedConnection().execute(QStringLiteral("Delete From 投诉资料"));
    QDir(tempFolder()).removeRecursively();
    // FakeSeam::clear() leaves the answer and file queues alone, so they are emptied separately;
    // otherwise an entry one test left queued would be dequeued by the next.
    m_seam.clear();
    m_seam.answers.clear();
    m_seam.files.clear();
    // Reset because investigationAddAndDelete switches the operator.
    Operator().EmployeeNo = QStringLiteral("1001");
}

// Writes a file for the fake open dialog to return, under src in the temporary dir. A short write
// aborts the whole run with qFatal, since no add test could go on without it.
QString TestAttachments::writeSource(const QString& name, const QByteArray& bytes) {
    QDir().mkpath(m_dir.filePath(QStringLiteral("src")));
    const QString path = m_dir.filePath(QStringLiteral("src/") + name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write the source file");
    return path;
}

// Inserts an attachment row directly, without the panel, with a fixed update time, and returns the
// new row's ID for later lookups and deletes.
qint64 TestAttachments::store(const QString& fileName, const QByteArray& bytes, const QString& type,
                              const QString& uploader) {
    return Connection::SharedConnection().insertRow(
        QStringLiteral("投诉资料"),
        {{QStringLiteral("投诉编号"), kComplaint},
         {QStringLiteral("类型"), type},
         {QStringLiteral("文件名"), fileName},
         {QStringLiteral("文件"), bytes},
         {QStringLiteral("CzyDH"), uploader},
         {QStringLiteral("updatedate"), QStringLiteral("2024-01-05 10:00:00")}});
}

void TestAttachments::addListAndOpen_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // i*7 % 256 runs through all 256 byte values every 256 steps, because 7 and 256 share no
    // factor, so zero bytes appear at i = 0, 256, 512 and so on.
    QByteArray binary;
    for (int i = 0; i < 70000; ++i)
        binary.append(char(i * 7 % 256));
    QTest::newRow("binary with zero bytes") << QStringLiteral("照片.Jpg") << binary;
    // Even an empty file must be stored as a non-null value, which the null check on 文件 below
    // requires.
    QTest::newRow("empty file") << QStringLiteral("空白.doc") << QByteArray();
}

void TestAttachments::addListAndOpen() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    // An older, longer copy of the same name sits in the temporary folder already.
    QDir().mkpath(tempFolder());
    {
        // This stale copy is 500 bytes longer than the new content: if opening the attachment
        // wrote over it without truncating, trailing 'x' bytes would remain and the final readAll
        // comparison would fail.
        QFile stale(tempFolder() + QLatin1Char('/') + name);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write(QByteArray(bytes.size() + 500, 'x'));
    }

    Window w(AttachmentConfig::reception());
    // {false, path} is a chosen file; clicking add calls the seam's openFile, which dequeues this
    // entry.
    m_seam.files.enqueue({false, writeSource(name, bytes)});
    w.add->click();

    QVERIFY2(m_seam.messages.isEmpty(), qPrintable(m_seam.texts().join(QLatin1Char('\n'))));
    QCOMPARE(m_seam.lastFilter, QStringLiteral("Office 文件 (*.doc *.docx *.xls *.xlsx);;"
                                               "图片文件 (*.Jpg *.Jpeg *.Bmp);;"
                                               "视频文件 (*.mp4 *.avi);;所有文件 (*.*)"));
    // Row 0 is the header, so two rows mean one attachment; its columns hold the serial number,
    // the name, the 浏览 link and the ID.
    QCOMPARE(w.grid->rows(), 2);
    QCOMPARE(w.grid->textMatrix(1, 0), QStringLiteral("1"));
    QCOMPARE(w.grid->textMatrix(1, 1), name);
    QCOMPARE(w.grid->textMatrix(1, 2), QStringLiteral("浏览"));
    const qint64 id = w.grid->textMatrix(1, 3).toLongLong();
    QVERIFY(id > 0);
    // The ID column has zero width, so it stays hidden but is still readable through textMatrix.
    QCOMPARE(w.grid->colWidth(3), 0);

    const desk::Recordset rs = Connection::SharedConnection().query(
        QStringLiteral("Select 投诉编号, 类型, 文件名, CZYDH, 文件 From 投诉资料 Where ID = ") +
        desk::sqlNumber(id));
    QCOMPARE(rs.size(), 1);
    QCOMPARE(rs.text(0, QStringLiteral("投诉编号")), kComplaint);
    QCOMPARE(rs.text(0, QStringLiteral("类型")), QStringLiteral("投诉人提交"));
    QCOMPARE(rs.text(0, QStringLiteral("文件名")), name);
    QCOMPARE(rs.text(0, QStringLiteral("CZYDH")), QStringLiteral("1001"));
    QVERIFY(!rs.isNull(0, QStringLiteral("文件")));
    QCOMPARE(rs.value(0, QStringLiteral("文件")).toByteArray(), bytes);

    // Another window lists it and opens it.
    Window other(AttachmentConfig::reception());
    // Enabled by hand so that the next check shows listing turns it off again.
    other.remove->setEnabled(true);
    other.panel->资料列表();
    QCOMPARE(other.grid->rows(), 2);
    QCOMPARE(other.grid->textMatrix(1, 1), name);
    QCOMPARE(other.grid->textMatrix(1, 3), QString::number(id));
    QVERIFY(!other.remove->isEnabled());

    // OpenAttachment acts on the current row, so row 1 is selected first.
    other.grid->setRow(1);
    other.panel->OpenAttachment();
    QVERIFY2(m_seam.messages.isEmpty(), qPrintable(m_seam.texts().join(QLatin1Char('\n'))));
    QCOMPARE(m_seam.opened.size(), 1);
    // The opened file must sit directly in Temp; both sides are made absolute so that differently
    // written forms of the program folder still compare equal.
    QCOMPARE(QFileInfo(m_seam.opened.first()).absolutePath(),
             QFileInfo(tempFolder()).absoluteFilePath());
    QFile opened(m_seam.opened.first());
    QVERIFY(opened.open(QIODevice::ReadOnly));
    QCOMPARE(opened.readAll(), bytes);
}

void TestAttachments::failedAddLeavesNoRow_data() {
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<qint64>("sparseSize"); // a sparse source file of that size, else none
    QTest::addColumn<QStringList>("message"); // its beginning, then parts it holds
    // This row queues no file, so openFile returns a default FileChoice; "file unreadable" instead
    // names a path under a folder that does not exist.
    QTest::newRow("dialog cancelled") << true << qint64(0)
                                      << QStringList{QStringLiteral("32755 |选定“取消”")};
    QTest::newRow("file unreadable") << false << qint64(0) << QStringList{QStringLiteral("75 |")};
    // Once stored as its size wrapped at 32 bits. Refused before it is read: reading 2 GB
    // of it would take seconds and the memory of the test.
    QTest::newRow("2 GiB + 1 byte")
        << false << (qint64(1) << 31) + 1
        << QStringList{QStringLiteral("7 |"), QStringLiteral("大文件.mp4"),
                       QStringLiteral("2147483649 字节"), QStringLiteral("上限"),
                       QString::number(Connection::SharedConnection().largestBinary())};
}

void TestAttachments::failedAddLeavesNoRow() {
    QFETCH(bool, cancelled);
    QFETCH(qint64, sparseSize);
    QFETCH(QStringList, message);
    Window w(AttachmentConfig::reception());
    if (sparseSize > 0) {
        const QString path = m_dir.filePath(QStringLiteral("大文件.mp4"));
        QFile big(path);
        // resize extends the file to its full size without the test writing any of its bytes, so
        // setting it up is quick.
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(sparseSize));
        big.close();
        m_seam.files.enqueue({false, path});
    } else if (!cancelled) {
        m_seam.files.enqueue({false, m_dir.filePath(QStringLiteral("missing/nothing.doc"))});
    }
    // Bounds the add at one second, which reading two gigabytes would exceed.
    QElapsedTimer timer;
    timer.start();
    w.add->click();
    QVERIFY2(timer.elapsed() < 1000, "the file was read before it was refused");
    // Exactly one message is expected: message.first() is checked as its beginning, and every
    // entry, the first included, as a part it contains.
    QCOMPARE(m_seam.messages.size(), 1);
    const QString said = m_seam.messages.first().text;
    QVERIFY2(said.startsWith(message.first()), qPrintable(said));
    for (const QString& part : message)
        QVERIFY2(said.contains(part), qPrintable(said));
    // Only the header row is left and the table stays empty: a failed add stores nothing.
    QCOMPARE(w.grid->rows(), 1);
    QCOMPARE(storedCount(), 0);
    // Removed here because m_dir lives for the whole run.
    QFile::remove(m_dir.filePath(QStringLiteral("大文件.mp4")));
}

// Another desk deleted a listed attachment: opening it says so and the list shows what is
// left, whichever grid it was in.
void TestAttachments::vanishedAttachmentIsSaidAndListed_data() {
    QTest::addColumn<bool>("investigation");
    QTest::newRow("complainant material") << false;
    QTest::newRow("investigation material") << true;
}

void TestAttachments::vanishedAttachmentIsSaidAndListed() {
    QFETCH(bool, investigation);
    const QString type = investigation ? QStringLiteral("调查处理") : QStringLiteral("投诉人提交");
    // kept is inserted before gone, and both are appended in that order, so the kept row stays at
    // row 1 once the other disappears.
    const qint64 kept = store(QStringLiteral("留下.txt"), "a", type, QStringLiteral("1001"));
    const qint64 gone = store(QStringLiteral("删掉.txt"), "b", type, QStringLiteral("1001"));
    Window w(investigation ? AttachmentConfig::investigation() : AttachmentConfig::reception());
    w.panel->appendRow(kept, QStringLiteral("留下.txt"), type, QStringLiteral("1001"));
    w.panel->appendRow(gone, QStringLiteral("删掉.txt"), type, QStringLiteral("1001"));
    // Deleted behind the panel's back after both rows are in its grid, as another desk would.
    Connection::SharedConnection().execute(QStringLiteral("Delete From 投诉资料 Where ID = ") +
                                           QString::number(gone));

    // Row 2 is the vanished one; column 2 in reception and column 3 in investigation is the 浏览
    // link, as gridClick_data also shows.
    emit w.grid->gridClick(2, investigation ? 3 : 2);
    QVERIFY(m_seam.opened.isEmpty());
    QCOMPARE(m_seam.messages.size(), 1);
    QVERIFY2(m_seam.messages.first().text.contains(QStringLiteral("“删掉.txt”已不在")),
             qPrintable(m_seam.messages.first().text));
    // After the message the grid is listed afresh from the table: only the kept row remains, and
    // listing leaves remove disabled.
    QCOMPARE(w.grid->rows(), 2);
    // The investigation grid puts the type before the name, which moves the name to column 2.
    QCOMPARE(w.grid->textMatrix(1, investigation ? 2 : 1), QStringLiteral("留下.txt"));
    QVERIFY(!w.remove->isEnabled());
}

void TestAttachments::deleteRenumbers_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("the only one") << 1 << 1 << QStringList();
    QTest::newRow("second of three")
        << 3 << 2 << QStringList{QStringLiteral("a0.txt"), QStringLiteral("a2.txt")};
    QTest::newRow("first of three")
        << 3 << 1 << QStringList{QStringLiteral("a1.txt"), QStringLiteral("a2.txt")};
}

void TestAttachments::deleteRenumbers() {
    QFETCH(int, count);
    QFETCH(int, deleted);
    QFETCH(QStringList, left);
    // Uploader "other" differs from operator 1001, so a successful delete shows that reception
    // does not check who added the file.
    for (int i = 0; i < count; ++i)
        store(QStringLiteral("a%1.txt").arg(i), "x", QStringLiteral("投诉人提交"),
              QStringLiteral("other"));
    Window w(AttachmentConfig::reception());
    w.panel->资料列表();
    QCOMPARE(w.grid->rows(), count + 1);

    // Reception deletes at once, whoever added the file.
    emit w.grid->gridClick(deleted, 1);
    // The questions list is checked empty below: had a confirmation been asked, the fake would
    // have answered no from its empty queue.
    QVERIFY(w.remove->isEnabled());
    w.remove->click();

    QVERIFY(m_seam.questions.isEmpty());
    QVERIFY2(m_seam.messages.isEmpty(), qPrintable(m_seam.texts().join(QLatin1Char('\n'))));
    QVERIFY(!w.remove->isEnabled());
    QCOMPARE(storedCount(), count - 1);
    QCOMPARE(w.grid->rows(), left.size() + 1);
    // Column 0 is renumbered from 1 after the delete; for example, deleting row 2 of a0, a1, a2
    // leaves a0 as 1 and a2 as 2.
    for (int r = 1; r < w.grid->rows(); ++r) {
        QCOMPARE(w.grid->textMatrix(r, 0), QString::number(r));
        QCOMPARE(w.grid->textMatrix(r, 1), left[r - 1]);
    }
}

void TestAttachments::investigationAddAndDelete_data() {
    QTest::addColumn<QString>("uploader");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<bool>("deleted");
    // The question quotes the file name as shown in the grid.
    const QStringList question{QStringLiteral("确认要删除 调查.docx 这个资料文件？")};
    // Another operator's file is refused with a message before any question, so the queued answer
    // goes unused.
    QTest::newRow("another operator's file")
        << QStringLiteral("2002") << true << QStringList{QStringLiteral("非您添加的资料，不能删除")}
        << QStringList() << false;
    QTest::newRow("own file, answer no")
        << QStringLiteral("1001") << false << QStringList() << question << false;
    QTest::newRow("own file, answer yes")
        << QStringLiteral("1001") << true << QStringList() << question << true;
}

void TestAttachments::investigationAddAndDelete() {
    QFETCH(QString, uploader);
    QFETCH(bool, answer);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, questions);
    QFETCH(bool, deleted);

    // Adding under this number makes it the row's CzyDH, which the grid shows in column 4.
    Operator().EmployeeNo = uploader;
    Window w(AttachmentConfig::investigation());
    // Investigation grids have five columns, with type in 1, name in 2, 浏览 in 3 and uploader in 4.
    QCOMPARE(w.grid->cols(), 5);
    m_seam.files.enqueue({false, writeSource(QStringLiteral("调查.docx"), "report")});
    w.add->click();
    QVERIFY2(m_seam.messages.isEmpty(), qPrintable(m_seam.texts().join(QLatin1Char('\n'))));
    QCOMPARE(w.grid->rows(), 2);
    QCOMPARE(w.grid->textMatrix(1, 1), QStringLiteral("调查处理"));
    QCOMPARE(w.grid->textMatrix(1, 2), QStringLiteral("调查.docx"));
    QCOMPARE(w.grid->textMatrix(1, 3), QStringLiteral("浏览"));
    QCOMPARE(w.grid->textMatrix(1, 4), uploader);
    // The ID is read through rowData here rather than from a hidden column.
    const qint64 id = w.grid->rowData(1).toLongLong();
    QCOMPARE(storedContent(id), QByteArray("report"));
    QCOMPARE(
        Connection::SharedConnection()
            .query(QStringLiteral("Select 类型 From 投诉资料 Where ID = ") + desk::sqlNumber(id))
            .text(0, QStringLiteral("类型")),
        QStringLiteral("调查处理"));

    // The deleting operator is always 1001, so only the 2002 row tries to delete someone else's
    // file.
    Operator().EmployeeNo = QStringLiteral("1001");
    m_seam.answers.enqueue(answer);
    // Column 2 is the file name here, which selects the row without opening it.
    emit w.grid->gridClick(1, 2);
    QVERIFY(m_seam.opened.isEmpty());
    w.remove->click();
    QCOMPARE(m_seam.texts(), messages);
    QCOMPARE(m_seam.questions, questions);
    QCOMPARE(storedCount(), deleted ? 0 : 1);
    QCOMPARE(w.grid->rows(), deleted ? 1 : 2);
}

void TestAttachments::gridClick_data() {
    QTest::addColumn<bool>("investigation");
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("opens");
    // Only the 浏览 column opens on a single click; it is column 2 in reception and column 3 in
    // investigation, one further right because of the type column.
    QTest::newRow("reception, file name") << false << 1 << false;
    QTest::newRow("reception, 浏览") << false << 2 << true;
    QTest::newRow("investigation, file name") << true << 2 << false;
    QTest::newRow("investigation, 浏览") << true << 3 << true;
}

void TestAttachments::gridClick() {
    QFETCH(bool, investigation);
    QFETCH(int, col);
    QFETCH(bool, opens);
    const QString type = investigation ? QStringLiteral("调查处理") : QStringLiteral("投诉人提交");
    const qint64 id = store(QStringLiteral("a.txt"), "abc", type, QStringLiteral("1001"));
    Window w(investigation ? AttachmentConfig::investigation() : AttachmentConfig::reception());
    w.panel->appendRow(id, QStringLiteral("a.txt"), type, QStringLiteral("1001"));

    emit w.grid->gridClick(1, col);
    // Any single click, opening or not, selects the row and enables remove.
    QVERIFY(w.remove->isEnabled());
    QCOMPARE(m_seam.opened.size(), opens ? 1 : 0);

    // A double click opens from any column, column 0 included, adding exactly one open to whatever
    // the single click did.
    emit w.grid->gridDoubleClick(1, 0);
    QCOMPARE(m_seam.opened.size(), opens ? 2 : 1);
    QVERIFY2(m_seam.messages.isEmpty(), qPrintable(m_seam.texts().join(QLatin1Char('\n'))));
}

void TestAttachments::storedNameStaysInsideTemp_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("written");
    // Each stored name is cut down to its last path part, whichever separator it uses; a name with
    // no usable part becomes "attachment".
    QTest::newRow("parent folders") << QStringLiteral("../../x") << QStringLiteral("x");
    QTest::newRow("backslashes") << QStringLiteral("..\\..\\x") << QStringLiteral("x");
    QTest::newRow("absolute") << QStringLiteral("/tmp/x") << QStringLiteral("x");
    QTest::newRow("drive") << QStringLiteral("C:..\\x") << QStringLiteral("x");
    QTest::newRow("only dots") << QStringLiteral("..") << QStringLiteral("attachment");
    QTest::newRow("empty") << QString() << QStringLiteral("attachment");
}

void TestAttachments::storedNameStaysInsideTemp() {
    QFETCH(QString, stored);
    QFETCH(QString, written);
    // The path a parent-folder name would reach, two levels above Temp. It is removed first so
    // that a file from an earlier run cannot fool the final check.
    const QString outside = QDir::cleanPath(tempFolder() + QStringLiteral("/../../x"));
    QFile::remove(outside);

    store(stored, "inside", QStringLiteral("投诉人提交"), QStringLiteral("1001"));
    Window w(AttachmentConfig::reception());
    w.panel->资料列表();
    QCOMPARE(w.grid->rows(), 2);
    emit w.grid->gridDoubleClick(1, 1);

    QVERIFY2(m_seam.messages.isEmpty(), qPrintable(m_seam.texts().join(QLatin1Char('\n'))));
    // Exactly one file was opened, directly in Temp, under the reduced name.
    QCOMPARE(m_seam.opened, QStringList{tempFolder() + QLatin1Char('/') + written});
    QFile file(m_seam.opened.first());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("inside"));
    QVERIFY(!QFile::exists(outside));
}

void TestAttachments::readOnlyProgramFolder() {
    // A program folder that cannot take a "Temp" folder (here: it is a file).
    const QString program = m_dir.filePath(QStringLiteral("installed"));
    {
        QFile blocker(program);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    // The program path is an existing file, so no Temp folder can be made under it;
    // temporaryFolder must return some other existing folder, outside it, that accepts a write.
    const QString folder = attachments::temporaryFolder(program);
    QVERIFY(!folder.isEmpty());
    QVERIFY(!folder.startsWith(program));
    QVERIFY(QFileInfo(folder).isDir());
    QString error;
    // writeWholeFile reports a failure through error, which is printed if the check fails.
    QVERIFY2(attachments::writeWholeFile(folder + QStringLiteral("/a.txt"), "a", &error),
             qPrintable(error));
}

// However narrow the panel, the file name column gives way so that "浏览" can be clicked.
void TestAttachments::browseLinkStaysInView_data() {
    QTest::addColumn<bool>("investigation");
    QTest::newRow("complainant material") << false;
    QTest::newRow("investigation material") << true;
}

void TestAttachments::browseLinkStaysInView() {
    QFETCH(bool, investigation);
    Window w(investigation ? AttachmentConfig::investigation() : AttachmentConfig::reception());
    w.grid->resize(360, 160);
    w.widget.show();
    // Column widths are checked only once the window has been shown and exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&w.widget));
    const int browse = w.panel->browseColumn();
    // QTRY_VERIFY keeps processing events and retrying up to its default timeout, since the
    // columns may be laid out after the show. The right edge of the 浏览 column must fall inside the
    // viewport.
    QTRY_VERIFY(w.grid->columnViewportPosition(browse) + w.grid->columnWidth(browse) <=
                w.grid->viewport()->width());
    // The name column gives way but must not vanish altogether.
    QVERIFY(w.grid->columnWidth(w.panel->fileNameColumn()) > 0);
}

// QTEST_MAIN creates the application object and runs every private slot, with each _data slot
// feeding rows to its test function.
QTEST_MAIN(TestAttachments)
#include "tst_attachments.moc"
