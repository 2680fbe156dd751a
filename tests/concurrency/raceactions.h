#pragma once
// One desk of the model-based race (tst_deskrace): it reads the complaints as its lists would
// show them, picks an action that what it read allows (now and then any action, as a desk
// with an old list would), waits a moment so that another desk may act first, and performs it
// through the stores. Every text it writes carries the action's mark "[dDnN]" (desk D, its
// N-th action) and every time it writes is the action's own instant, so that the checker can
// tell which action wrote what, and that a refused action wrote nothing.
//
// Each action is reported on one line, fields separated by tabs:
//   ACT desk seq action number id mark seen outcome
// `id` is the complaint's ID (void) or the step's (transfer, finish), `seen` what the desk
// read before acting (the status, or for an edit the content it loaded), `outcome` is
//   DONE | CONFLICT message | REFUSED message | ERROR number description

#include "acceptance/acceptancestore.h"
#include "data/connection.h"
#include "data/status.h"
#include "platform/operator.h"
#include "processing/processingstore.h"
#include "reception/store/receptionstore.h"
#include "outcometext.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QThread>

namespace desktest::race {

// The complaints a desk keeps working on: below this many live ones it records a new one.
constexpr int LiveComplaints = 3;

inline QString markOf(int desk, int seq) {
    return QStringLiteral("[d%1n%2]").arg(desk).arg(seq);
}

// The instant an action writes (acceptance, step opened, void): one second of its own.
inline QDateTime instantOf(int desk, int seq) {
    return QDateTime(QDate(2030, 1, 1), QTime(0, 0)).addSecs(qint64(desk) * 10000000 + seq);
}

// The departments a complaint is passed to, as the picker writes them.
struct Target {
    const char* department;
    const char* position;
};
inline const Target Targets[] = {{"D2 工程 维修部", "3 维修员 [王五]"},
                                  {"D3 保安部", "6 保安员 [钱七]"}};

struct Seen {
    QString id;
    QString number;
    QString status;
    bool voided = false;
    bool accepted = false;
};
struct SeenStep {
    QString id;
    QString number;
};

struct Choice {
    QString action;
    QString number;
    QString id;
    QString seen;     // the status the list showed (for an edit: the content loaded)
    int lastStep = 0; // the last step when the panel was opened (dispatch, reply)
};

class Desk {
public:
    explicit Desk(int desk) : m_desk(desk) {}

    // Performs `count` actions chosen by `seed`, one report line each through `say`. Every
    // desk of a round gets the same `focus`: it picks the complaints, so that the desks act
    // on the same complaint at about the same time.
    template <typename Say>
    void round(quint32 seed, quint32 focus, int count, Say say) {
        QRandomGenerator rng(seed);
        QRandomGenerator shared(focus);
        for (int i = 0; i < count; ++i)
            say(act(rng, shared));
    }

private:
    QString act(QRandomGenerator& rng, QRandomGenerator& shared) {
        const int seq = ++m_seq;
        const QString mark = markOf(m_desk, seq);
        Choice c;
        QString outcome;
        try {
            c = choose(rng, shared);
            // what an edit's panel loaded is read before the pause, like everything else
            std::optional<reception::LoadedComplaint> loaded;
            if (c.action == QLatin1String("dispatch") || c.action == QLatin1String("reply")) {
                const desk::Recordset last = Connection::SharedConnection().query(
                    acceptance::lastStepStatement(c.number));
                c.lastStep = last.isEmpty() ? 0 : last.value(0, 0).toInt();
            }
            if (c.action == QLatin1String("edit")) {
                loaded = reception::ReceptionStore().loadForEdit(c.number);
                c.seen = loaded ? loaded->value(QStringLiteral("投诉内容")).toString() : QString();
            }
            pause(rng);
            outcome = perform(c, mark, seq, loaded, rng);
        } catch (const desk::DbError& e) {
            outcome = QStringLiteral("ERROR %1 %2").arg(e.number).arg(e.description);
        }
        return QStringList{QStringLiteral("ACT"), QString::number(m_desk), QString::number(seq),
                           c.action, c.number, c.id, mark, c.seen, outcome}
            .join(QLatin1Char('\t'));
    }

    static void pause(QRandomGenerator& rng) {
        // long against the time an action takes, so that the desks' reads and writes overlap
        const int kind = rng.bounded(10);
        const int ms = kind < 2 ? rng.bounded(10) : kind < 9 ? 10 + rng.bounded(50) : 80 + rng.bounded(120);
        if (ms > 0)
            QThread::msleep(ms);
    }

    // What the desk's lists show now, and an action they allow.
    Choice choose(QRandomGenerator& rng, QRandomGenerator& shared) {
        desk::SqlConnection& db = Connection::SharedConnection();
        const desk::Recordset complaints = db.query(QStringLiteral(
            "SELECT ID, 投诉编号, 处理状态, 受理时间, 撤销时间 From 投诉信息 Order By ID"));
        QVector<Seen> live;
        for (int r = 0; r < complaints.size(); ++r) {
            Seen s{complaints.text(r, 0), complaints.text(r, 1), complaints.text(r, 2),
                   !complaints.isNull(r, QStringLiteral("撤销时间")),
                   !complaints.isNull(r, QStringLiteral("受理时间"))};
            if (!s.voided && s.status != desk::statusClosed())
                live.append(s);
        }
        const desk::Recordset steps = db.query(QStringLiteral(
            "SELECT ID, 投诉编号 From 投诉信息处理 Where 处理结束时间 Is Null And 顺序号 > 1"));
        QVector<SeenStep> open;
        for (int r = 0; r < steps.size(); ++r)
            open.append({steps.text(r, 0), steps.text(r, 1)});

        // A complaint first, the same for every desk of the round, then one of its actions.
        const quint32 pick = shared.generate();
        if (live.isEmpty() || (live.size() < LiveComplaints && rng.bounded(3) == 0))
            return {QStringLiteral("reception"), QString(), QString(), QString()};
        // mostly the oldest live complaint, which every desk sees alike
        const Seen& s = live[pick % 3 != 0 ? 0 : int(pick / 3 % quint32(live.size()))];
        const bool anyAction = rng.bounded(5) == 0; // a desk working from an old list
        const bool recorded = s.status == desk::statusNotAccepted();
        const bool atTheDesk =
            s.status == desk::statusAccepted() || s.status == desk::statusAwaitingReply();
        QVector<Choice> choices;
        for (const char* a : {"edit", "void", "accept"})
            if (recorded || anyAction)
                choices.append({QString::fromUtf8(a), s.number, s.id, s.status});
        for (const char* a : {"dispatch", "reply"})
            if (atTheDesk || anyAction)
                choices.append({QString::fromUtf8(a), s.number, s.id, s.status});
        for (const SeenStep& st : open)
            if (st.number == s.number)
                for (const char* a : {"transfer", "finish"})
                    choices.append({QString::fromUtf8(a), st.number, st.id, s.status});
        if (choices.isEmpty())
            return {QStringLiteral("reception"), QString(), QString(), QString()};
        Choice c = choices[rng.bounded(int(choices.size()))];
        if (c.action != QLatin1String("transfer") && c.action != QLatin1String("finish") &&
            c.action != QLatin1String("void"))
            c.id.clear();
        return c;
    }

    static QString result(const acceptance::Result& r) { return acceptanceResult(r); }
    static QString result(processing::Outcome o, const QString& message) {
        return processingResult(o, message);
    }

    QString perform(const Choice& c, const QString& mark, int seq,
                    const std::optional<reception::LoadedComplaint>& loaded,
                    QRandomGenerator& rng) {
        const OperatorContext& op = Operator();
        const QDateTime at = instantOf(m_desk, seq);
        const Target& target = Targets[rng.bounded(2)];
        if (c.action == QLatin1String("reception")) {
            reception::ComplaintDraft d;
            d.category = QStringLiteral("物业服务");
            d.channel = QStringLiteral("电话");
            d.complainant = QStringLiteral("陈先生") + mark;
            d.content = QStringLiteral("内容") + mark;
            d.time = at;
            d.receiver = op.EmployeeName;
            const auto r = reception::ReceptionStore().insertComplaint(d, op.DepartmentCode,
                                                                       op.DepartmentName);
            return r.stored ? QStringLiteral("DONE")
                            : QStringLiteral("CONFLICT 投诉编号") + r.number +
                                  QStringLiteral("已被其他工作站同时占用，投诉尚未保存。");
        }
        if (c.action == QLatin1String("edit")) {
            if (!loaded)
                return QStringLiteral("CONFLICT 找不到编号为") + c.number + QStringLiteral("的投诉");
            auto text = [&](const char* column) {
                return loaded->value(QString::fromUtf8(column)).toString();
            };
            reception::ComplaintDraft d;
            d.number = c.number;
            d.category = text("投诉类别");
            d.channel = text("投诉方式");
            d.ownerId = text("ZH_ID");
            d.complainant = text("投诉人");
            d.address = QStringLiteral("地址") + mark;
            d.telephone = text("联系电话");
            d.content = QStringLiteral("编辑") + mark;
            d.time = desk::parseSqlDateTime(text("投诉时间"));
            using Update = reception::ReceptionStore::Update;
            switch (reception::ReceptionStore().updateComplaint(d, *loaded)) {
            case Update::Written:
                return QStringLiteral("DONE");
            case Update::Missing:
                return QStringLiteral("CONFLICT 找不到编号为") + c.number + QStringLiteral("的投诉");
            case Update::Accepted:
                return QStringLiteral("CONFLICT 编号为") + c.number +
                       QStringLiteral("的投诉已被受理，不能再修改。");
            case Update::Voided:
                return QStringLiteral("CONFLICT 编号为") + c.number +
                       QStringLiteral("的投诉已由其他工作站作废，不能再修改。");
            case Update::Changed:
                return QStringLiteral("CONFLICT 编号为") + c.number +
                       QStringLiteral("的投诉已由其他工作站修改，您的修改没有保存。");
            }
        }
        if (c.action == QLatin1String("void")) {
            using Void = reception::ReceptionStore::Void;
            switch (reception::ReceptionStore().voidComplaint(c.id, at)) {
            case Void::Voided:
                return QStringLiteral("DONE");
            case Void::Accepted:
                return QStringLiteral("CONFLICT 编号为") + c.number +
                       QStringLiteral("的投诉已被受理，不能作废！");
            case Void::AlreadyVoided:
                return QStringLiteral("CONFLICT 编号为") + c.number +
                       QStringLiteral("的投诉已由其他工作站作废。");
            case Void::Missing:
                return QStringLiteral("CONFLICT 找不到编号为") + c.number + QStringLiteral("的投诉");
            }
        }
        acceptance::AcceptanceStore desk;
        if (c.action == QLatin1String("accept"))
            return result(desk.accept(c.number, op.DepartmentCode, op.PositionCode, at, at));
        if (c.action == QLatin1String("dispatch")) {
            acceptance::DispatchDraft d;
            d.number = c.number;
            d.reason = QStringLiteral("转呈") + mark;
            d.departmentItem = QString::fromUtf8(target.department);
            d.positionItem = QString::fromUtf8(target.position);
            d.investigation = QStringLiteral("调查") + mark;
            d.seen.status = c.seen;
            d.seen.lastStep = c.lastStep;
            return result(desk.dispatch(d, at));
        }
        if (c.action == QLatin1String("reply")) {
            acceptance::ReplyDraft d;
            d.number = c.number;
            d.investigation = QStringLiteral("调查") + mark;
            d.answer = QStringLiteral("答复") + mark;
            d.method = QStringLiteral("电话回复");
            // after every instant of the race: a reply is never dated before its complaint
            d.replyDate = QStringLiteral("2031-12-31");
            d.satisfied = rng.bounded(2) == 0;
            d.reason = QStringLiteral("原因") + mark;
            d.handlerName = op.EmployeeName;
            d.seen.status = c.seen;
            d.seen.lastStep = c.lastStep;
            return result(desk.reply(d));
        }
        processing::ProcessingStore works;
        QString message;
        if (c.action == QLatin1String("transfer")) {
            processing::TransferDraft d;
            d.complaintNumber = c.number;
            d.stepId = c.id.toInt();
            d.reason = QStringLiteral("转呈") + mark;
            d.departmentItem = QString::fromUtf8(target.department);
            d.positionItem = QString::fromUtf8(target.position);
            d.investigation = QStringLiteral("调查") + mark;
            d.employeeName = op.EmployeeName;
            d.now = at;
            const processing::Outcome o = works.transfer(d, &message);
            return result(o, message);
        }
        if (c.action == QLatin1String("finish")) {
            processing::FinishDraft d;
            d.complaintNumber = c.number;
            d.stepId = c.id.toInt();
            d.investigation = QStringLiteral("调查") + mark;
            d.opinion = QStringLiteral("意见") + mark;
            d.employeeName = op.EmployeeName;
            d.now = at;
            const processing::Outcome o = works.finish(d, &message);
            return result(o, message);
        }
        return QStringLiteral("ERROR 0 unknown action ") + c.action;
    }

    int m_desk;
    int m_seq = 0;
};

} // namespace desktest::race
