// Time and memory of attaching and opening a large file.
//   bench_attachments [MB]                   runs the three steps below, each in its own
//                                            process so that each peak is its own, and
//                                            reports the figures (file of 100 MB by default)
//   bench_attachments baseline FOLDER [MB]   connects and sets up the panel, nothing more
//   bench_attachments attach FOLDER [MB]     attaches a file of MB megabytes
//   bench_attachments open FOLDER [MB]       lists and opens the attached file
// FOLDER holds the database and the file; the first step creates them. A step prints
// "step NAME ms N peak_kib N".
// Baselines: the time of a bare copy of the file, and the file's own size for memory.

#include "benchreport.h"

#include "attachments/attachmentpanel.h"
#include "common/testdb.h"
#include "controls/flexgrid.h"
#include "data/connection.h"
#include "platform/operator.h"
#include "platform/platform.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {

class BenchSeam : public Platform::Seam {
public:
    void message(QWidget*, const QString& text, const QString&, Platform::Icon) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        failed = true;
    }
    Platform::FileChoice openFile(QWidget*, const QString&, const QString&) override {
        return {false, file};
    }
    bool openWithDesktop(const QString& path) override {
        opened = path;
        return true;
    }
    QString file, opened;
    bool failed = false;
};

// Written in small pieces, so that making the file does not count.
bool makeFile(const QString& path, qint64 megabytes) {
    QFile f(path);
    if (f.exists() && f.size() == megabytes << 20)
        return true;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray chunk(1 << 20, '\0');
    for (qint64 i = 0; i < megabytes; ++i) {
        for (int j = 0; j < chunk.size(); j += 4096)
            chunk[j] = char(i + j);
        if (f.write(chunk) != chunk.size())
            return false;
    }
    return true;
}

// The process's peak resident size so far, in KiB; 0 where it is not known. Linux keeps a
// forked child's peak across exec in getrusage(), so its own memory map's high-water mark
// is read first.
long long peakKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
#ifdef Q_OS_UNIX
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0)
#ifdef Q_OS_MACOS
        return usage.ru_maxrss / 1024;
#else
        return usage.ru_maxrss;
#endif
#endif
    return 0;
}

struct StepResult {
    bool ok = false;
    double ms = 0;
    double peakMB = 0;
};

StepResult runStep(const QString& step, const QString& folder, qint64 megabytes) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {step, folder, QString::number(megabytes)});
    StepResult r;
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return r;
    static const QRegularExpression line(QStringLiteral(R"(step \S+ ms (\d+) peak_kib (\d+))"));
    const auto m = line.match(QString::fromUtf8(p.readAllStandardOutput()));
    if (!m.hasMatch())
        return r;
    r.ok = true;
    r.ms = m.captured(1).toDouble();
    r.peakMB = m.captured(2).toDouble() / 1024;
    return r;
}

// Runs the steps and reports the figures.
int driver(qint64 megabytes) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString source = folder + QStringLiteral("/big.bin");
    if (!makeFile(source, megabytes))
        return 1;

    const StepResult baseline = runStep(QStringLiteral("baseline"), folder, megabytes);
    const StepResult attach = runStep(QStringLiteral("attach"), folder, megabytes);
    const StepResult open = runStep(QStringLiteral("open"), folder, megabytes);
    if (!baseline.ok || !attach.ok || !open.ok) {
        std::fprintf(stderr, "a step failed\n");
        return 1;
    }
    // Read whole and written whole, as the attachment is; the system's own copy may share
    // blocks and would measure nothing. Median of three.
    std::vector<double> copies;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        QFile in(source), out(folder + QStringLiteral("/copy.bin"));
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            return 1;
        const QByteArray bytes = in.readAll();
        if (out.write(bytes) != bytes.size() || !out.flush())
            return 1;
        out.close();
        copies.push_back(timer.nsecsElapsed() / 1e6);
        out.remove();
    }
    const double copyMs = bench::median(copies);
    std::printf("bare copy %.0f ms; peaks: baseline %.0f MB, attach %.0f MB, open %.0f MB\n",
                copyMs, baseline.peakMB, attach.peakMB, open.peakMB);
    std::fflush(stdout);
    const QString size = QStringLiteral("%1 MB").arg(megabytes);
    for (const auto& [what, step] :
         {std::pair{QStringLiteral("attach"), attach}, std::pair{QStringLiteral("open"), open}}) {
        bench::report({QStringLiteral("%1 a %2 file").arg(what, size), step.ms,
                       QStringLiteral("ms"), 0, QStringLiteral("bare file copy"), copyMs, QString(),
                       10});
        if (baseline.peakMB > 0)
            bench::report({QStringLiteral("%1 a %2 file, peak memory above start").arg(what, size),
                           step.peakMB - baseline.peakMB, QStringLiteral("MB"), 0,
                           QStringLiteral("the file"), double(megabytes), QString(), 2.5});
    }
    return bench::exitCode();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", "offscreen").toUtf8());
    QApplication app(argc, argv);
    if (argc < 3) {
        bool numberOk = argc < 2;
        const qint64 megabytes =
            argc < 2 ? 100 : QString::fromLocal8Bit(argv[1]).toLongLong(&numberOk);
        if (!numberOk || megabytes <= 0) {
            std::fprintf(stderr,
                         "usage: bench_attachments [MB] | baseline|attach|open FOLDER [MB]\n");
            return 2;
        }
        return driver(megabytes);
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const qint64 megabytes = argc > 3 ? QString::fromLocal8Bit(argv[3]).toLongLong() : 100;
    const QString dbName = QStringLiteral("bench.db");
    const QString db = folder + QLatin1Char('/') + dbName;
    const QString source = folder + QStringLiteral("/big.bin");
    QDir().mkpath(folder);
    if (!QFile::exists(db) && testdb::create(folder, {}, dbName).isEmpty())
        return 1;
    if (!makeFile(source, megabytes))
        return 1;

    BenchSeam seam;
    Platform::setSeam(&seam);
    seam.file = source;
    if (!Connection::ConnectDatabase(QString(), QString(), QString(), db))
        return 1;
    Operator().EmployeeNo = QStringLiteral("1001");

    QWidget window;
    auto* grid = new controls::FlexGrid(&window);
    attachments::AttachmentPanel panel(
        grid, nullptr, nullptr, [] { return QStringLiteral("00000001"); },
        attachments::AttachmentConfig::reception());

    QElapsedTimer timer;
    timer.start();
    if (mode == QLatin1String("attach")) {
        Connection::SharedConnection().execute(QStringLiteral("Delete From 投诉资料"));
        timer.restart();
        panel.AddAttachment();
    } else if (mode == QLatin1String("open")) {
        panel.资料列表();
        grid->setRow(grid->rows() - 1);
        panel.OpenAttachment();
        if (QFileInfo(seam.opened).size() != megabytes << 20) {
            std::fprintf(stderr, "opened copy has the wrong size\n");
            return 1;
        }
    }
    Platform::setSeam(nullptr);
    if (seam.failed)
        return 1;
    std::printf("step %s ms %lld peak_kib %lld\n", qPrintable(mode),
                static_cast<long long>(timer.elapsed()), peakKiB());
    return 0;
}
