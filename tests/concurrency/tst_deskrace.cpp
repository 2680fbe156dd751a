// Several desks, each a process of its own on one SQLite file, work on a few complaints at
// once: record, edit, void, accept, dispatch, reply, transfer and finish, chosen at random from
// what each desk has just read, with a short random pause between reading and writing so that
// another desk often acts first. After every round the whole database is checked against the
// complaint life cycle, and every action's outcome against what the database holds.
//
// The choices follow a seed (printed with any failure); the interleaving is the machine's.
//   DESK_RACE_SEED     the seed (default 20261212)
//   DESK_RACE_ACTIONS  how many actions in all (default 360); raise it for a long run
//   DESK_RACE_SECONDS  the most the rounds may take (default 40); the run stops there
//   DESK_RACE_GO_ON    1: go on after a round with violations and count them all
//   DESK_RACE_TRACE    1: print every action

#include "../common/testdb.h"
#include "deskfixture.h"
#include "raceactions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Sizes Employees and Positions. Desks are numbered 1 to Desks on their command line, and check
// maps desk d back to Positions[d - 1].
constexpr int Desks = 3;
// Each desk reports this many ACT lines per round, so with 3 desks a round adds 12 actions and the
// default 360 actions take 30 rounds.
constexpr int ActionsPerRound = 4;
// Each desk's employee and the desk position it accepts with.
const char* const Employees[Desks] = {"E01", "E02", "E04"};
// Compared with the 处理岗位 of step 1 after a successful accept. For example, an accept by desk 3
// must leave position "5" there.
const char* const Positions[Desks] = {"1", "2", "5"};

// Returns the fallback when the variable is unset or is not a whole number. For example,
// DESK_RACE_ACTIONS=abc still gives 360.
int setting(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// The desk's fixture with two recorded complaints and a third desk (E04, position 5 of D1).
QStringList raceFixture() {
    // Adds E04 on position 5 of D1 for the third desk. It also adds E05 on position 6 of D3, which
    // is one of the targets a dispatch or transfer may pick.
    return desktest::recordedFixture() +
           QStringList{
               QStringLiteral("INSERT INTO 员工档案 (工号, 姓名) VALUES ('E04','赵六'), "
                              "('E05','钱七')"),
               QStringLiteral("INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号, "
                              "部门主管) VALUES ('5','值班员','D1','E04',0), "
                              "('6','保安员','D3','E05',0)"),
           };
}

// One reported action.
struct Action {
    // Set by the test, not read from the desk's line.
    int round = 0;
    int desk = 0;
    int seq = 0;
    // `line` is the readable form of the action used in traces and violation messages.
    QString action, number, id, mark, seen, outcome, line;
    // Only the exact text DONE counts; CONFLICT, REFUSED and ERROR lines are all not done.
    bool done() const { return outcome == QLatin1String("DONE"); }
};

// A row as column → value.
using Row = QHash<QString, QVariant>;

// Makes a stored time comparable with an action's instant. A 'T' separator becomes a space and
// anything past the 19 characters of date and seconds is cut off, so a null comes out empty and
// never matches.
QString timeText(const QVariant& v) {
    return v.isNull() ? QString() : v.toString().replace(QLatin1Char('T'), QLatin1Char(' ')).left(19);
}

} // namespace

// Drives the desk processes round by round and checks the whole database between rounds.
class TestDeskRace : public QObject {
    Q_OBJECT
private slots:
    void desksAtRandomKeepTheLifeCycle();

private:
    // Each row maps column name to value. A failing query is logged and returns no rows, so the
    // checks on that table then see an empty table.
    QVector<Row> rows(const QString& sql);
    // Every violation of the life cycle and of the outcomes of `log`, whose actions from
    // `firstOfRound` on are the round just played.
    QStringList check(const QVector<Action>& log, int firstOfRound);

    // A connection of the test's own on the shared file, read only between rounds while every desk
    // waits for its next ROUND line.
    QSqlDatabase m_db;
    // Incremented by every expect in check and never reset, so the summary gives the total over
    // all rounds.
    qint64 m_checks = 0; // invariants evaluated
};

QVector<Row> TestDeskRace::rows(const QString& sql) {
    QSqlQuery q(m_db);
    QVector<Row> out;
    if (!q.exec(sql)) {
        qWarning() << sql << q.lastError().text();
        return out;
    }
    while (q.next()) {
        Row r;
        for (int c = 0; c < q.record().count(); ++c)
            r.insert(q.record().fieldName(c), q.value(c));
        out.append(r);
    }
    return out;
}

// The life-cycle checks read only the current state. The outcome checks for each action look only
// at the current round, while the once-only and edit checks look over the whole log.
QStringList TestDeskRace::check(const QVector<Action>& log, int firstOfRound) {
    QStringList bad;
    // Every call counts as one check, and a check that does not hold adds its message.
    auto expect = [&](bool holds, const QString& what) {
        ++m_checks;
        if (!holds)
            bad << what;
    };
    const QVector<Row> complaints = rows(QStringLiteral(
        "SELECT ID, 投诉编号, 处理状态, 受理时间, 撤销时间, 投诉人, 地址, 投诉内容, 答复内容, 原因 "
        "FROM 投诉信息 ORDER BY ID"));
    // Ordered by complaint and then step number, so in each complaint's list own[i] should be step
    // i + 1.
    const QVector<Row> steps = rows(QStringLiteral(
        "SELECT ID, 投诉编号, 顺序号, 处理部门, 处理岗位, 接受时间, 处理结束时间, 处理意见, 调查情况, "
        "处理人, 转呈原因, 处理结果 FROM 投诉信息处理 ORDER BY 投诉编号, 顺序号"));
    // Department code to name, because a waiting status is built from the department's name.
    QHash<QString, QString> departmentNames;
    for (const Row& d : rows(QStringLiteral("SELECT 职能部门编号, 职能部门名称 FROM 职能部门new")))
        departmentNames.insert(d.value("职能部门编号").toString(), d.value("职能部门名称").toString());

    // Where each action's mark and instant stand.
    static const QRegularExpression markPattern(QStringLiteral("\\[d\\d+n\\d+\\]"));
    // Every mark found in any non-null column, and every value of a column whose name ends in 时间.
    // A refused action must appear in neither.
    QSet<QString> marksWritten, instantsWritten;
    auto collect = [&](const Row& r) {
        for (auto it = r.begin(); it != r.end(); ++it) {
            if (it.value().isNull())
                continue;
            const QString text = it.value().toString();
            // One text may carry several marks, and each of them is collected.
            for (auto m = markPattern.globalMatch(text); m.hasNext();)
                marksWritten.insert(m.next().captured());
            if (it.key().endsWith(QStringLiteral("时间")))
                instantsWritten.insert(timeText(it.value()));
        }
    };
    for (const Row& r : complaints)
        collect(r);
    for (const Row& r : steps)
        collect(r);

    QHash<QString, Row> complaintOf;
    QHash<QString, QVector<Row>> stepsOf;
    QHash<QString, Row> stepById;
    for (const Row& r : complaints)
        complaintOf.insert(r.value("投诉编号").toString(), r);
    for (const Row& s : steps) {
        stepsOf[s.value("投诉编号").toString()].append(s);
        stepById.insert(s.value("ID").toString(), s);
    }
    // Built from the whole log, so a text written in an earlier round still leads back to its
    // action.
    QHash<QString, const Action*> actionOfMark;
    for (const Action& a : log)
        actionOfMark.insert(a.mark, &a);
    // The action whose mark a text carries, when it was done.
    auto writer = [&](const QVariant& text) -> const Action* {
        const QRegularExpressionMatch m = markPattern.match(text.toString());
        const Action* a = m.hasMatch() ? actionOfMark.value(m.captured()) : nullptr;
        return a && a->done() ? a : nullptr;
    };

    // ---- the life cycle, complaint by complaint ----
    for (const Row& c : complaints) {
        const QString no = c.value("投诉编号").toString();
        const QString status = c.value("处理状态").toString();
        const QVector<Row> own = stepsOf.value(no);
        const QString at = QStringLiteral("投诉%1（%2）: ").arg(no, status);
        // openDesk counts open steps numbered 1, and openDepartment holds the open steps after
        // step 1.
        int openDesk = 0;
        QVector<Row> openDepartment;
        for (int i = 0; i < own.size(); ++i) {
            const Row& s = own[i];
            // step numbers unique and without gaps
            expect(s.value("顺序号").toInt() == i + 1,
                   at + QStringLiteral("步骤编号不连续或重复"));
            const bool open = s.value("处理结束时间").isNull();
            if (s.value("顺序号").toInt() == 1) {
                openDesk += open ? 1 : 0;
                expect(s.value("处理部门").toString() == QLatin1String("D1"),
                       at + QStringLiteral("步骤1不属于受理部门"));
                // the desk's own step holds only the desk's texts
                const Action* a = writer(s.value("调查情况"));
                // Step 1 may have no findings, or findings written by a successful dispatch or
                // reply on the same complaint.
                expect(s.value("调查情况").isNull() ||
                           (a && a->number == no &&
                            (a->action == QLatin1String("dispatch") ||
                             a->action == QLatin1String("reply"))),
                       at + QStringLiteral("步骤1的调查情况不是受理台写的"));
                // Step 1 is not subject to the department-step checks below.
                continue;
            }
            if (open)
                openDepartment.append(s);
            // a department step's findings are written only by whoever closes it
            for (const char* column : {"调查情况", "处理意见"}) {
                const QVariant value = s.value(QString::fromUtf8(column));
                const Action* a = writer(value);
                const bool byItsCloser =
                    a && a->number == no &&
                    ((a->action == QLatin1String("transfer") && a->id == s.value("ID").toString()) ||
                     a->action == QLatin1String("finish"));
                expect(open ? value.isNull() : byItsCloser,
                       at + QStringLiteral("部门步骤%1的%2被其他工作站写过：%3")
                                .arg(s.value("ID").toString(), QString::fromUtf8(column),
                                     value.toString()));
            }
        }
        const bool voided = !c.value("撤销时间").isNull();
        const bool accepted = !c.value("受理时间").isNull();
        // A voided complaint must be unaccepted, have no steps and still show the status of not
        // yet accepted.
        if (voided)
            expect(!accepted && own.isEmpty() && status == desk::statusNotAccepted(),
                   at + QStringLiteral("作废的投诉已受理或有步骤"));
        // An acceptance time exists exactly when the complaint has steps.
        expect(accepted == !own.isEmpty(), at + QStringLiteral("受理时间与步骤1不符"));
        if (status == desk::statusNotAccepted()) {
            expect(!accepted && own.isEmpty(), at + QStringLiteral("尚未受理却有步骤"));
        } else if (status == desk::statusAccepted()) {
            expect(openDesk == 1 && openDepartment.isEmpty(),
                   at + QStringLiteral("已受理时应只有步骤1未结束"));
        } else if (status == desk::statusAwaitingReply()) {
            expect(openDesk == 1 && openDepartment.isEmpty(),
                   at + QStringLiteral("等待答复时应只有步骤1未结束"));
        } else if (status == desk::statusClosed()) {
            expect(openDesk == 0 && openDepartment.isEmpty(),
                   at + QStringLiteral("处理完成却有未结束的步骤"));
        } else {
            // Any other status counts as waiting on a department. Exactly one department step may
            // be open, and the status must name that step's department. Because oneStep comes
            // first in the test, openDepartment[0] is only read when that step exists.
            const bool oneStep = openDesk == 1 && openDepartment.size() == 1;
            expect(oneStep && status == desk::waitingStatus(departmentNames.value(
                                            openDepartment[0].value("处理部门").toString())),
                   at + QStringLiteral("等待处理时应有步骤1和一个该部门的步骤未结束（未结束的部门步骤%1个）")
                            .arg(openDepartment.size()));
        }
    }

    // ---- each action's outcome against the database ----
    QHash<QString, QHash<QString, int>> doneOnce; // number → action → times done
    // Collected over the whole log, so the once-only checks span every round so far.
    QHash<QString, QVector<const Action*>> editsOf;
    for (const Action& a : log) {
        if (!a.done())
            continue;
        doneOnce[a.number][a.action] += 1;
        if (a.action == QLatin1String("edit"))
            editsOf[a.number].append(&a);
    }
    // Only this round's actions are held against the database, since later rounds may legitimately
    // change what they wrote.
    for (int i = firstOfRound; i < log.size(); ++i) {
        const Action& a = log[i];
        const QString who = QStringLiteral("动作 %1: ").arg(a.line);
        // The action's own instant, formatted as the store writes times, for comparison with the
        // stored times after timeText.
        const QString instant = desk::sqlDateTime(desktest::race::instantOf(a.desk, a.seq));
        if (!a.done()) {
            // A refusal must carry text after its first word. A bare "REFUSED " leaves nothing and
            // fails.
            expect(!a.outcome.startsWith(QLatin1String("ERROR")), who + QStringLiteral("出错"));
            expect(a.outcome.section(QLatin1Char(' '), 1).trimmed().size() > 0,
                   who + QStringLiteral("拒绝了却没有告诉操作员原因"));
            // Checks that a refused action left neither its mark nor its instant anywhere. An edit
            // is checked by its mark alone.
            expect(!marksWritten.contains(a.mark) &&
                       (a.action == QLatin1String("edit") || !instantsWritten.contains(instant)),
                   who + QStringLiteral("拒绝了却写入了数据"));
            continue;
        }
        // A reception action carries no number, so c and own are empty for it and its check looks
        // only at complainants.
        const Row c = complaintOf.value(a.number);
        const QVector<Row> own = stepsOf.value(a.number);
        // Counts steps across all complaints whose column holds exactly `text`.
        auto stepWith = [&](const char* column, const QString& text) {
            int n = 0;
            for (const Row& s : steps)
                n += s.value(QString::fromUtf8(column)).toString() == text ? 1 : 0;
            return n;
        };
        if (a.action == QLatin1String("reception")) {
            // Exactly one complainant may end with the action's mark: zero means it was lost, two
            // means it was saved twice.
            int n = 0;
            for (const Row& r : complaints)
                n += r.value("投诉人").toString().endsWith(a.mark) ? 1 : 0;
            expect(n == 1, who + QStringLiteral("成功但投诉没有保存一次"));
        } else if (a.action == QLatin1String("void")) {
            // A void is proven by the complaint's 撤销时间 being this action's instant.
            expect(timeText(c.value("撤销时间")) == instant, who + QStringLiteral("成功但没有作废"));
        } else if (a.action == QLatin1String("accept")) {
            // A successful accept must leave the acceptance time on the complaint, the same
            // instant on step 1, and step 1 on this desk's position.
            expect(timeText(c.value("受理时间")) == instant && !own.isEmpty() &&
                       timeText(own[0].value("接受时间")) == instant &&
                       own[0].value("处理岗位").toString() ==
                           QString::fromUtf8(Positions[a.desk - 1]),
                   who + QStringLiteral("成功但受理没有完整写入"));
        } else if (a.action == QLatin1String("dispatch")) {
            // A dispatch must open exactly one step whose 转呈原因 is "转呈" followed by its mark.
            expect(stepWith("转呈原因", QStringLiteral("转呈") + a.mark) == 1,
                   who + QStringLiteral("成功但没有一个新步骤"));
        } else if (a.action == QLatin1String("reply")) {
            // A reply writes the same answer on the complaint and as the result of step 1, and it
            // closes step 1.
            expect(c.value("答复内容").toString() == QStringLiteral("答复") + a.mark &&
                       !own.isEmpty() &&
                       own[0].value("处理结果").toString() == QStringLiteral("答复") + a.mark &&
                       !own[0].value("处理结束时间").isNull(),
                   who + QStringLiteral("成功但答复没有完整写入"));
        } else if (a.action == QLatin1String("transfer")) {
            const Row s = stepById.value(a.id);
            // A transfer closes its step with its reason as the opinion and opens exactly one step
            // that carries the same reason.
            expect(s.value("处理意见").toString() == QStringLiteral("转呈") + a.mark &&
                       !s.value("处理结束时间").isNull() &&
                       stepWith("转呈原因", QStringLiteral("转呈") + a.mark) == 1,
                   who + QStringLiteral("成功但转呈没有完整写入"));
        } else if (a.action == QLatin1String("finish")) {
            const Row s = stepById.value(a.id);
            // A finish leaves its opinion on the step it names, and that step is closed.
            expect(s.value("处理意见").toString() == QStringLiteral("意见") + a.mark &&
                       !s.value("处理结束时间").isNull(),
                   who + QStringLiteral("成功但处理完成没有写入"));
        }
    }
    // once-only actions, and a complaint either accepted or voided
    for (auto it = doneOnce.begin(); it != doneOnce.end(); ++it) {
        // Across the whole log, accept, void and reply may each succeed at most once per
        // complaint, and no complaint may be both accepted and voided.
        for (const char* once : {"accept", "void", "reply"})
            expect(it.value().value(QString::fromUtf8(once)) <= 1,
                   QStringLiteral("投诉%1的%2成功了不止一次").arg(it.key(), QString::fromUtf8(once)));
        expect(!(it.value().contains(QStringLiteral("accept")) &&
                 it.value().contains(QStringLiteral("void"))),
               QStringLiteral("投诉%1既受理又作废").arg(it.key()));
    }
    // edits: each one wrote over what the one before it wrote, never over the same version
    // as another edit (a lost correction); the last one is what is stored, whole
    for (auto it = editsOf.begin(); it != editsOf.end(); ++it) {
        // bases holds what each successful edit had loaded, and written holds what each one saved.
        QSet<QString> bases, written;
        for (const Action* e : it.value()) {
            // Two edits based on the same content mean that one of them overwrote the other's
            // correction unseen.
            expect(!bases.contains(e->seen),
                   QStringLiteral("投诉%1的两次修改都基于“%2”，一次修改被覆盖").arg(it.key(), e->seen));
            bases.insert(e->seen);
            written.insert(QStringLiteral("编辑") + e->mark);
        }
        // A base that starts with 编辑 must be the content some successful edit saved.
        for (const QString& base : std::as_const(bases))
            expect(!base.startsWith(QStringLiteral("编辑")) || written.contains(base),
                   QStringLiteral("投诉%1的修改基于未保存的内容“%2”").arg(it.key(), base));
        const Row c = complaintOf.value(it.key());
        const QString content = c.value("投诉内容").toString();
        // Checks that the stored content is the last edit whole. It must be some edit's text, not
        // the base of a later edit, and the address must carry the same mark. For example, content
        // "编辑[d2n7]" gives mid(2) = "[d2n7]", so the address must be "地址[d2n7]".
        expect(written.contains(content) && !bases.contains(content) &&
                   c.value("地址").toString() == QStringLiteral("地址") + content.mid(2),
               QStringLiteral("投诉%1保存的不是最后一次修改的全部内容").arg(it.key()));
    }
    return bad;
}

void TestDeskRace::desksAtRandomKeepTheLifeCycle() {
    const quint32 seed = quint32(setting("DESK_RACE_SEED", 20261212));
    const int wanted = setting("DESK_RACE_ACTIONS", 360);
    const int seconds = setting("DESK_RACE_SECONDS", 40);
    const bool goOn = setting("DESK_RACE_GO_ON", 0) != 0;
    const bool trace = setting("DESK_RACE_TRACE", 0) != 0;

    // The database file lives in this directory, which is removed when the test function returns.
    QTemporaryDir dir;
    const QString file = testdb::create(dir.path(), raceFixture());
    QVERIFY(!file.isEmpty());
    // A named connection, so the test's own reads stay apart from any other connection in the
    // process.
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("race"));
    m_db.setDatabaseName(file);
    QVERIFY(m_db.open());

    std::vector<std::unique_ptr<QProcess>> desks;
    for (int d = 0; d < Desks; ++d) {
        auto p = std::make_unique<QProcess>();
        // Each desk's errors go straight to the test's own error output, while its standard output
        // carries the line protocol.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The desk program is started from the directory of the test binary, with the file, its
        // employee, the action word "race" and its desk number from 1.
        p->start(QCoreApplication::applicationDirPath() + QStringLiteral("/deskactor"),
                 {file, QString::fromUtf8(Employees[d]), QStringLiteral("race"),
                  QString::number(d + 1)});
        QVERIFY(p->waitForStarted(20000));
        QByteArray ready;
        // Reads until one whole line has arrived. A 20-second silence ends the loop, and the check
        // below then shows whatever came.
        while (!ready.contains('\n') && p->waitForReadyRead(20000))
            ready += p->readLine();
        QVERIFY2(ready.startsWith("READY"), ready.constData());
        desks.push_back(std::move(p));
    }

    QVector<Action> log;
    QSet<QString> violations; // a state that stays wrong is counted once
    int round = 0;
    QElapsedTimer clock;
    clock.start();
    QString failedRound;
    // Both limits are tested only between rounds, so a started round always finishes. The log can
    // therefore run past `wanted` by up to one round.
    while (log.size() < wanted && clock.elapsed() < seconds * 1000) {
        ++round;
        const int first = log.size();
        for (int d = 0; d < Desks; ++d) {
            // Unsigned arithmetic that wraps modulo 2^32, giving each desk of each round a seed of
            // its own. For example, seed 1, round 1 and desk 0 give 2654435761 + 40503 =
            // 2654476264.
            const quint32 deskSeed = seed * 2654435761u + quint32(round) * 40503u + quint32(d);
            // The same for every desk of a round, so the desks pick the same complaint and collide
            // on it.
            const quint32 focus = seed * 2246822519u + quint32(round);
            desks[d]->write(QStringLiteral("ROUND %1 %2 %3\n")
                                .arg(deskSeed)
                                .arg(focus)
                                .arg(ActionsPerRound)
                                .toUtf8());
            // sent now, not when this desk's answer is awaited: the desks play at once
            desks[d]->waitForBytesWritten(5000);
        }
        // Desks are read one after another until each reports END. The others keep writing
        // meanwhile, and their lines are buffered until read.
        for (int d = 0; d < Desks; ++d) {
            QProcess& p = *desks[d];
            bool ended = false;
            while (!ended) {
                // Fails the test after 30 seconds without a line, naming the desk and the seed.
                if (!p.canReadLine() && !p.waitForReadyRead(30000))
                    QFAIL(qPrintable(QStringLiteral("desk %1 stopped answering; seed %2").arg(d + 1).arg(seed)));
                while (p.canReadLine()) {
                    const QString line = QString::fromUtf8(p.readLine()).trimmed();
                    if (line == QLatin1String("END")) {
                        ended = true;
                        break;
                    }
                    const QStringList f = line.split(QLatin1Char('\t'));
                    // Nine tab-separated fields: ACT, desk, sequence number, action, number, id,
                    // mark, seen and outcome.
                    QVERIFY2(f.size() == 9 && f[0] == QLatin1String("ACT"), qPrintable(line));
                    Action a;
                    a.round = round;
                    a.desk = f[1].toInt();
                    a.seq = f[2].toInt();
                    a.action = f[3];
                    a.number = f[4];
                    a.id = f[5];
                    a.mark = f[6];
                    a.seen = f[7];
                    a.outcome = f[8];
                    a.line = QStringLiteral("%1 %2 %3 %4（看到“%5”）→ %6")
                                 .arg(a.mark, a.action, a.number,
                                      a.id.isEmpty() ? QString() : QStringLiteral("ID ") + a.id,
                                      a.seen, a.outcome);
                    log.append(a);
                }
            }
        }
        if (trace)
            for (int i = first; i < log.size(); ++i)
                qInfo().noquote() << "round" << round << log[i].line;
        // Checked while every desk waits for its next ROUND line, so nothing changes under the
        // check.
        const QStringList found = check(log, first);
        if (!found.isEmpty()) {
            // A set, so a wrong state that persists over several rounds counts once.
            for (const QString& v : found)
                violations.insert(v);
            // Only the first failing round is kept, with its actions, for the report.
            if (failedRound.isEmpty()) {
                QStringList played;
                for (int i = first; i < log.size(); ++i)
                    played << log[i].line;
                failedRound = QStringLiteral("round %1:\n  %2\nviolations:\n  %3")
                                  .arg(round)
                                  .arg(played.join(QStringLiteral("\n  ")), found.join(QStringLiteral("\n  ")));
            }
            if (!goOn)
                break;
        }
    }
    // Desks get QUIT and end of input, and any desk still running after 10 seconds is killed.
    for (auto& p : desks) {
        p->write("QUIT\n");
        p->closeWriteChannel();
        if (!p->waitForFinished(10000))
            p->kill();
    }
    int done = 0, refused = 0;
    // Sorted by action name for the summary, which gives done and refused counts for each action.
    QMap<QString, QPair<int, int>> byAction; // done, refused
    for (const Action& a : log) {
        (a.done() ? done : refused) += 1;
        (a.done() ? byAction[a.action].first : byAction[a.action].second) += 1;
    }
    QStringList mix;
    for (auto it = byAction.begin(); it != byAction.end(); ++it)
        mix << QStringLiteral("%1 %2/%3").arg(it.key()).arg(it.value().first).arg(it.value().second);
    qInfo().noquote() << "done/refused:" << mix.join(QStringLiteral(", "));
    const QString figure =
        QStringLiteral("seed %1: %2 actions (%3 done, %4 refused) in %5 rounds by %6 desks, %7 "
                       "invariant checks, %8 violations, %9 s")
            .arg(seed)
            .arg(log.size())
            .arg(done)
            .arg(refused)
            .arg(round)
            .arg(Desks)
            .arg(m_checks)
            .arg(violations.size())
            .arg(clock.elapsed() / 1000.0, 0, 'f', 1);
    qInfo().noquote() << figure;
    // With DESK_RACE_GO_ON, every distinct violation is printed, sorted.
    if (goOn) {
        QStringList all(violations.begin(), violations.end());
        all.sort();
        for (const QString& v : std::as_const(all))
            qInfo().noquote() << "violation:" << v;
    }
    if (!failedRound.isEmpty())
        qInfo().noquote() << "first failing" << failedRound << "\n(" << violations.size()
                          << "violations in all; repeat with DESK_RACE_SEED=" << seed << ")";
    // The handle is emptied before removeDatabase, so that no copy of the named connection is
    // still held when it is removed.
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("race"));
    // Reports one of the violations together with the seed; the full list was printed above.
    if (!violations.isEmpty())
        QFAIL(qPrintable(QStringLiteral("%1 (seed %2); the failing round is shown above")
                             .arg(*violations.begin())
                             .arg(seed)));
    // A life cycle kept by refusing everything would pass the checks above: every action must
    // also have gone through now and then, or complaints would be stuck.
    for (const char* kind :
         {"reception", "edit", "void", "accept", "dispatch", "reply", "transfer", "finish"}) {
        // Every kind of action must have gone through at least once. Otherwise the counts show how
        // many tries that kind had.
        const QString action = QString::fromLatin1(kind);
        QVERIFY2(byAction.value(action).first > 0,
                 qPrintable(QStringLiteral("no %1 went through in %2 tries (seed %3)")
                                .arg(action)
                                .arg(byAction.value(action).second)
                                .arg(seed)));
    }
}

// A console application object without widgets, which also provides the application directory used
// to find the desk program.
QTEST_GUILESS_MAIN(TestDeskRace)
#include "tst_deskrace.moc"
