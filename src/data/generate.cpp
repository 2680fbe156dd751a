/*
 * Fills the complaint tables of an SQLite database with made-up complaints whose content and
 * timing depend only on the requested count and day. generateComplaints reads staffed positions,
 * management offices, categories, channels and reply methods into an Organisation. It lets
 * Generator check that every department it may route to is staffed, then empties the three
 * complaint tables and drops their indexes. Generator draws all complaint times first, then one
 * Complaint at a time with its processing steps and files, all from one seeded Random, so the
 * order of draws fixes every row. Each complaint is written with three prepared inserts before the
 * next is drawn, and the indexes are remade at the end.
 */
#include "generate.h"

#include <QHash>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace desk {

namespace {

// ---- a small seeded generator, so that a count and a day always give the same rows ----

class Random {
public:
    // The whole state is this one counter, so equal seeds give equal sequences; this is what makes
    // the generated rows repeatable.
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next() { // splitmix64
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); } // [0, 1)
    // For n of 1 or less it returns 0 without calling next(), so picking from a one-element list
    // does not advance the sequence; otherwise the modulo maps a 64-bit draw into 0..n-1.
    int below(int n) { return n <= 1 ? 0 : int(next() % std::uint64_t(n)); }
    // Example: between(1, 4) is 1 + below(4), one of 1, 2, 3 or 4.
    int between(int low, int high) { return low + below(high - low + 1); } // both included
    bool chance(double p) { return unit() < p; }
    // Inverse-transform sampling: 1 - unit() lies in (0, 1], so the log is finite and the result
    // is non-negative with the given mean.
    double exponential(double mean) { return -mean * std::log(1.0 - unit()); }
    // Precondition: the list is not empty, since below gives 0 for size 0 and at(0) then has no
    // element.
    template <typename T> const T& pick(const QList<T>& list) {
        return list.at(below(int(list.size())));
    }
    // An index drawn in proportion to the weights.
    int weighted(const QList<double>& weights) {
        double total = 0;
        for (double w : weights)
            total += w;
        // Walks the running sum. With weights {45, 30, 15, 10} and unit() of 0.5, r starts at 50,
        // drops to 5 after the first weight and to -25 after the second, so index 1 is chosen.
        double r = unit() * total;
        for (int i = 0; i < weights.size(); ++i) {
            r -= weights.at(i);
            if (r < 0)
                return i;
        }
        // Reached when r never goes below zero, as when every weight is zero or rounding leaves r
        // just above zero; the last index is then returned.
        return int(weights.size()) - 1;
    }

private:
    std::uint64_t m_state;
};

// ---- times: seconds counted from 1970-01-01 00:00:00, formatted without time zones ----

using Seconds = qint64;
constexpr Seconds kMinute = 60;
constexpr Seconds kHour = 3600;
constexpr Seconds kDay = 86400;

// Julian day difference times 86400, with no time zone; example: 1970-01-02 gives 86400, matching
// dateTimeText's reading.
Seconds secondsOf(const QDate& day) {
    return (day.toJulianDay() - QDate(1970, 1, 1).toJulianDay()) * kDay;
}

// "yyyy-MM-dd HH:mm:ss", the form the client writes and reads back.
QString dateTimeText(Seconds s) {
    // Example: 90061 seconds is 1 day and 3661 seconds, printed as 1970-01-02 01:01:01.
    const qint64 days = s / kDay;
    const qint64 rest = s % kDay;
    const QDate day = QDate(1970, 1, 1).addDays(days);
    // Holds the 19 characters plus the terminator for a four-digit year; snprintf truncates rather
    // than writes past the buffer for anything longer.
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", day.year(), day.month(),
                  day.day(), int(rest / kHour), int(rest % kHour / kMinute), int(rest % kMinute));
    return QString::fromLatin1(buffer);
}

Seconds startOfDay(Seconds s) {
    // Truncates to midnight of the same day; example: 90061 becomes 86400.
    return s - s % kDay;
}

// ---- the organisation, read from the database ----

struct Position {
    QString code;
    QString department;
    QString departmentName;
    // Used as the employee number on generated files (File::employeeNo).
    QString holderNo;
    QString holderName;
    // True when the sixth column of the positions query is nonzero; deskPosition and handlerIn
    // split positions on it.
    bool head = false;
};

struct Occupant {
    // Stored in the complaint's occupant id column when a registered occupant is the complainant.
    qint64 id = 0;
    QString name;
    QString phone;
    // The ten address columns of the occupant query, joined in order with no separator.
    QString address;
};

struct Office {
    QString code;
    QString name;
    QString department;
    QList<Occupant> occupants;
};

struct Channel {
    QString code;
    QString name;
    QStringList receivers; // departments that receive it; empty: any
};

struct Organisation {
    QHash<QString, QList<Position>> positionsOf; // by department, staffed positions only
    QList<Office> offices;
    QStringList categories;
    QList<Channel> channels;
    QStringList replyMethods;
};

// Runs one query and calls each for every row. On failure it sets error and returns false, so
// readOrganisation stops at the first failing query.
bool readRows(QSqlDatabase& db, const QString& sql, QString* error,
              const std::function<void(const QSqlQuery&)>& each) {
    QSqlQuery q(db);
    // Rows are read once in order, so a forward-only query does not need to keep earlier rows.
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        *error = QStringLiteral("cannot read the organisation: %1").arg(q.lastError().text());
        return false;
    }
    while (q.next())
        each(q);
    return true;
}

QString text(const QSqlQuery& q, int column) {
    return q.value(column).toString();
}

// Runs seven queries in a fixed order. The occupant query must follow the offices query, and the
// receivers query must follow the channels query, because their rows are attached to entries
// already read by matching codes.
bool readOrganisation(QSqlDatabase& db, Organisation* org, QString* error) {
    if (!readRows(
            db,
            QStringLiteral(
                "SELECT p.岗位代号, p.职能部门代号, d.职能部门名称, p.工号, e.姓名, p.部门主管"
                " FROM 岗位信息new p JOIN 职能部门new d ON p.职能部门代号 = d.职能部门编号"
                " JOIN 员工档案 e ON p.工号 = e.工号"
                " WHERE p.终止日期 IS NULL AND d.终止日期 IS NULL AND e.离职日期 IS NULL"
                " ORDER BY p.岗位代号"),
            error, [&](const QSqlQuery& q) {
                // Columns map by position to the SELECT list: position code, department code,
                // department name, holder number, holder name, head flag.
                Position p{text(q, 0), text(q, 1), text(q, 2),
                           text(q, 3), text(q, 4), q.value(5).toInt() != 0};
                // Only positions that survive the join and the NULL filters are kept, which is why
                // positionsOf holds staffed positions only.
                org->positionsOf[p.department].append(p);
            }))
        return false;
    if (!readRows(db,
                  QStringLiteral("SELECT GYD_DH, GYD_Name, 对应部门代号 FROM 设置管理处 "
                                 "ORDER BY GYD_DH"),
                  error, [&](const QSqlQuery& q) {
                      // Occupants start empty and are filled by the next query.
                      org->offices.append(Office{text(q, 0), text(q, 1), text(q, 2), {}});
                  }))
        return false;
    if (!readRows(db,
                  QStringLiteral(
                      "SELECT l.管理处, o.ZH_ID, o.姓名, o.联系方式, l.地址1, l.字1, l.地址2,"
                      " l.字2, l.地址3, l.字3, l.地址4, l.字4, r.室, r.字"
                      " FROM 业主表 o JOIN 室表 r ON o.S_ID = r.S_ID JOIN 楼表 l ON r.L_ID = l.L_ID"
                      " WHERE o.说明 = '新进户' ORDER BY o.ZH_ID"),
                  error, [&](const QSqlQuery& q) {
                      Occupant o{q.value(1).toLongLong(), text(q, 2), text(q, 3), QString()};
                      for (int c = 4; c <= 13; ++c)
                          o.address += text(q, c);
                      // An occupant whose office code matches no office read above is dropped.
                      for (Office& office : org->offices)
                          if (office.code == text(q, 0))
                              office.occupants.append(o);
                  }))
        return false;
    // Category order follows the numbering column; categoryWeights is built in this same order.
    if (!readRows(db, QStringLiteral("SELECT 类别 FROM 投诉类别 ORDER BY 编号"), error,
                  [&](const QSqlQuery& q) { org->categories << text(q, 0); }))
        return false;
    if (!readRows(db, QStringLiteral("SELECT 编号, 方式 FROM 投诉方式 ORDER BY 编号"), error,
                  [&](const QSqlQuery& q) {
                      org->channels.append(Channel{text(q, 0), text(q, 1), {}});
                  }))
        return false;
    if (!readRows(db, QStringLiteral("SELECT 编号, 部门 FROM 投诉接待部门设置 ORDER BY ID"), error,
                  [&](const QSqlQuery& q) {
                      // A channel with no receiver rows keeps an empty list, which channelFor
                      // treats as open to every department.
                      for (Channel& c : org->channels)
                          if (c.code == text(q, 0))
                              c.receivers << text(q, 1);
                  }))
        return false;
    if (!readRows(db, QStringLiteral("SELECT 回复方式 FROM 投诉回复方式 ORDER BY id"), error,
                  [&](const QSqlQuery& q) { org->replyMethods << text(q, 0); }))
        return false;

    // Generator picks from these lists without checking them, so an empty one is turned into an
    // error here; staffed positions are checked later by Generator::check.
    if (org->categories.isEmpty() || org->channels.isEmpty() || org->replyMethods.isEmpty() ||
        org->offices.isEmpty()) {
        *error = QStringLiteral("the database lacks categories, channels, reply methods or "
                                "management offices");
        return false;
    }
    return true;
}

// ---- where complaints are recorded and who handles them ----

// Desks that record and accept complaints, with their share of the complaints.
struct Desk {
    const char* department;
    double weight;
};
// Weights are relative shares totalling 100, so desk 210 receives 30 of every 100 complaints on
// average.
const Desk kDesks[] = {{"210", 30}, {"220", 25}, {"230", 25}, {"110", 17}, {"150", 3}};

// Departments that investigate, by complaint category; "office" is the department of the
// complaint's management office.
const char* const kOffice = "office";
struct Route {
    const char* category;
    const char* department;
};
// Categories not listed here go to a random entry of kHandlers in routeFor.
const Route kRoutes[] = {{"设施维修", "120"}, {"环境卫生", "140"},   {"安全秩序", "130"},
                         {"噪音扰民", "130"}, {"服务态度", kOffice}, {"收费问题", kOffice}};
// routeFor draws an index with below(3), so the length of this array and that literal go together.
const char* const kHandlers[] = {"120", "130", "140"};

// ---- texts ----

struct Texts {
    QHash<QString, QStringList> complaints; // by category
    QStringList otherComplaints = {QStringLiteral("建议增加小区快递柜数量。"),
                                   QStringLiteral("小区宠物粪便无人清理。"),
                                   QStringLiteral("希望物业定期公布维修基金使用情况。"),
                                   QStringLiteral("儿童游乐设施老化，建议更换。")};
    QStringList additions = {
        QStringLiteral("请尽快处理。"),         QStringLiteral("已经反映过多次，一直没有解决。"),
        QStringLiteral("希望物业给个答复。"),   QStringLiteral("家中有老人和小孩，影响很大。"),
        QStringLiteral("请安排人员上门查看。"), QStringLiteral("周边邻居也有同样的问题。")};
    QStringList findings = {QStringLiteral("现场查看属实。"),
                            QStringLiteral("经现场核实，情况基本属实。"),
                            QStringLiteral("已联系业主了解详细情况。"),
                            QStringLiteral("查看监控后确认情况属实。"),
                            QStringLiteral("与相关住户沟通，对方表示配合。"),
                            QStringLiteral("现场拍照留存，已登记跟进。")};
    QStringList opinions = {
        QStringLiteral("已安排人员处理完毕。"),       QStringLiteral("已维修完成，业主确认。"),
        QStringLiteral("已协调相关住户整改。"),       QStringLiteral("已调整工作安排，加强巡查。"),
        QStringLiteral("已清理完毕并安排定期检查。"), QStringLiteral("已更换损坏部件，运行正常。")};
    // Each text holds a %1 that history fills with a department name from nameOf.
    QStringList dispatchReasons = {QStringLiteral("请%1处理"), QStringLiteral("需%1上门查看"),
                                   QStringLiteral("请%1协助处理")};
    // The second text uses %1 twice; QString::arg fills every occurrence.
    QStringList transferReasons = {QStringLiteral("属%1职责范围，转交处理"),
                                   QStringLiteral("需%1配合，转%1处理")};
    QStringList replies = {
        QStringLiteral("已处理完毕，业主表示认可。"),
        QStringLiteral("问题已解决，已电话告知业主。"), QStringLiteral("已按业主要求处理并回访。"),
        QStringLiteral("已整改，后续将加强管理。"), QStringLiteral("已向业主说明情况并致歉。")};
    QStringList dissatisfaction = {
        QStringLiteral("处理时间过长。"), QStringLiteral("问题反复出现。"),
        QStringLiteral("对处理结果不认可。"), QStringLiteral("工作人员态度一般。")};
    // Split on single spaces, one name per entry; two-character given names below stay whole.
    QStringList surnames =
        QStringLiteral("王 李 张 刘 陈 杨 赵 黄 周 吴 徐 孙 胡 朱 高 林 何 郭 马 罗")
            .split(QLatin1Char(' '));
    QStringList givenNames =
        QStringLiteral(
            "伟 芳 娜 敏 静 丽 强 磊 军 洋 勇 艳 杰 娟 涛 明 超 秀英 霞 平 刚 桂英 建华 志强")
            .split(QLatin1Char(' '));
    QStringList nicknames = QStringLiteral("晨曦 阳光 小雨 老张 蓝天 知足常乐 静待花开 追风 向日葵")
                                .split(QLatin1Char(' '));

    // Keys must equal the category strings read from the database for contentFor to find a list;
    // other categories fall back to otherComplaints.
    Texts() {
        complaints.insert(QStringLiteral("设施维修"),
                          {QStringLiteral("卫生间天花板渗水，楼上漏水已影响使用。"),
                           QStringLiteral("电梯经常停在半层，按钮失灵。"),
                           QStringLiteral("楼道灯不亮已有一周，夜间出入不便。"),
                           QStringLiteral("家中水压偏低，早晚高峰几乎没水。"),
                           QStringLiteral("单元门禁刷卡经常失灵。"),
                           QStringLiteral("地下车库排水沟堵塞，下雨积水严重。"),
                           QStringLiteral("外墙瓷砖脱落，存在坠落隐患。")});
        complaints.insert(QStringLiteral("环境卫生"),
                          {QStringLiteral("单元门口垃圾桶长期未及时清运，气味很大。"),
                           QStringLiteral("楼道内堆放杂物，长期无人清理。"),
                           QStringLiteral("绿化带杂草丛生，蚊虫很多。"),
                           QStringLiteral("地下车库清洁不到位，地面油污多。"),
                           QStringLiteral("小区水景池水发臭，长期没有换水。")});
        complaints.insert(QStringLiteral("安全秩序"),
                          {QStringLiteral("地下车库有外来车辆长期占用业主车位。"),
                           QStringLiteral("单元门禁被人为撑开，存在安全隐患。"),
                           QStringLiteral("夜间有陌生人在小区内逗留，保安未盘问。"),
                           QStringLiteral("消防通道被车辆堵塞。"),
                           QStringLiteral("电动车在楼道内充电，担心起火。")});
        complaints.insert(QStringLiteral("服务态度"),
                          {QStringLiteral("前台人员接待时不耐烦。"),
                           QStringLiteral("东门岗保安对来访人员态度恶劣。"),
                           QStringLiteral("报修电话多次无人接听。"),
                           QStringLiteral("维修人员上门未按约定时间到达。")});
        complaints.insert(QStringLiteral("收费问题"),
                          {QStringLiteral("本月物业费账单金额与合同约定不符。"),
                           QStringLiteral("停车费收费标准调整未提前公示。"),
                           QStringLiteral("公摊水电费用明细不清楚，要求公示。"),
                           QStringLiteral("已缴费用未及时开具发票。")});
        complaints.insert(QStringLiteral("噪音扰民"),
                          {QStringLiteral("楼上住户夜间装修，噪音影响休息。"),
                           QStringLiteral("隔壁装修噪音很大，周末也施工。"),
                           QStringLiteral("广场舞音响声音过大，影响休息。"),
                           QStringLiteral("空调外机噪音大，夜间无法入睡。")});
    }
};

// ---- one complaint and its history ----

struct Step {
    QString department;
    QString position;
    Seconds received = 0;
    Seconds ended = -1; // -1 while open
    // Left null unless history sets them, and then bound as NULL.
    QVariant opinion, finding, handler, reason, result;
};

struct File {
    QString type;
    QString name;
    QByteArray content;
    QString employeeNo;
    // Clamped to now by Generator::file.
    Seconds at = 0;
};

struct Complaint {
    Seconds made = 0;
    QString department, departmentName, officeCode, receiver, category, channel, content;
    QString status;
    // Every QVariant here stays null when its stage did not happen and is bound as is, so the
    // column gets NULL.
    QVariant occupantId, complainant, address, phone;
    QVariant accepted, voided, reply, replyMethod, replied, satisfied, dissatisfaction;
    QVariant wechatId, wechatName, appId, appName;
    QList<Step> steps;
    QList<File> files;
};

// Returns the text before the first space, or the whole text when there is none.
QString firstWord(const QString& name) {
    return name.section(QLatin1Char(' '), 0, 0);
}

class Generator {
public:
    // Keeps a reference to org, which must outlive the generator. The seed depends only on count,
    // and now comes from the caller's day, so one count and day give the same rows.
    Generator(const Organisation& org, Seconds now, int count)
        : m_org(org), m_now(now), m_random(0xC0FFEEull * 1000003ull + std::uint64_t(count)) {}

    // Every department that complaint, routeFor, otherHandler or nameOf can produce is a desk, a
    // handler or an office's department. Passing this check therefore means positionsOf gives each
    // of them a non-empty list, and the first() and at() calls on it have an element.
    bool check(QString* error) const {
        for (const Desk& d : kDesks)
            if (m_org.positionsOf.value(QString::fromLatin1(d.department)).isEmpty()) {
                *error = QStringLiteral("department %1 has no staffed position; generate needs "
                                        "the demonstration organisation")
                             .arg(QLatin1String(d.department));
                return false;
            }
        for (const char* h : kHandlers)
            if (m_org.positionsOf.value(QString::fromLatin1(h)).isEmpty()) {
                *error = QStringLiteral("department %1 has no staffed position; generate needs "
                                        "the demonstration organisation")
                             .arg(QLatin1String(h));
                return false;
            }
        for (const Office& o : m_org.offices)
            if (m_org.positionsOf.value(o.department).isEmpty()) {
                *error = QStringLiteral("the department of office %1 has no staffed position")
                             .arg(o.code);
                return false;
            }
        return true;
    }

    // When the complaints were made, oldest first: two years up to now, more on weekdays,
    // in the daytime and lately.
    std::vector<Seconds> times(int count) {
        // Relative weights for hours 0 to 23, fed to weighted; the drawn index is the hour of the
        // day.
        static const double hourWeight[24] = {1, 0.5, 0.3, 0.3, 0.3, 0.5, 1, 3, 6, 8, 8, 7,
                                              5, 6,   7,   7,   6,   5,   5, 6, 5, 4, 3, 2};
        const QList<double> hours(std::begin(hourWeight), std::end(hourWeight));
        const int span = 730;
        // first is midnight 729 days before today's midnight, so the 730 possible days end with
        // today.
        const Seconds first = startOfDay(m_now) - Seconds(span - 1) * kDay;
        std::vector<Seconds> out;
        out.reserve(std::size_t(count));
        while (int(out.size()) < count) {
            const int d = m_random.below(span);
            const Seconds day = first + Seconds(d) * kDay;
            const QDate date = QDate(1970, 1, 1).addDays(day / kDay);
            // The weight grows linearly from 0.75 on the oldest day to about 1.10 today; weekends
            // take 0.7 of it and June to August 1.15. Divided by 1.3 it stays below 1 (at most
            // about 1.26 / 1.3 = 0.97), so each day is kept with a probability proportional to its
            // weight.
            double weight = 0.75 + 0.35 * d / span;
            if (date.dayOfWeek() >= 6)
                weight *= 0.7;
            if (date.month() >= 6 && date.month() <= 8)
                weight *= 1.15;
            if (!m_random.chance(weight / 1.3))
                continue;
            // Time within the chosen day: a weighted hour plus 0 to 59 minutes, always on a whole
            // minute.
            const Seconds t = day + m_random.weighted(hours) * kHour + m_random.below(60) * kMinute;
            // now is noon of today, so draws for today later than 11:50 are rejected; the loop
            // runs until exactly count times are kept.
            if (t <= m_now - 10 * kMinute)
                out.push_back(t);
        }
        // Sorted so the serial numbers given in generateComplaints follow the time of making.
        std::sort(out.begin(), out.end());
        return out;
    }

    Complaint complaint(Seconds made) {
        Complaint c;
        c.made = made;
        // The five weights are listed by hand to match kDesks, so a desk added there must be added
        // here too.
        const Desk& desk =
            kDesks[m_random.weighted({kDesks[0].weight, kDesks[1].weight, kDesks[2].weight,
                                      kDesks[3].weight, kDesks[4].weight})];
        c.department = QString::fromLatin1(desk.department);
        const QList<Position>& deskPositions = m_org.positionsOf.value(c.department);
        // The name comes from the first staffed position, which check guarantees exists.
        c.departmentName = deskPositions.first().departmentName;
        const Position& clerk = deskPosition(deskPositions);
        c.receiver = clerk.holderName;

        // The office: the desk's own, or any (sometimes none) for a central desk.
        const Office* office = nullptr;
        // If several offices belong to the desk's department, the last one wins. A desk that owns
        // no office gets a random office three times in four, and none otherwise.
        for (const Office& o : m_org.offices)
            if (o.department == c.department)
                office = &o;
        if (!office && m_random.chance(0.75))
            office = &m_org.offices.at(m_random.below(int(m_org.offices.size())));
        if (office)
            c.officeCode = office->code;

        c.channel = channelFor(c.department);
        c.category = m_org.categories.at(m_random.weighted(categoryWeights()));
        c.content = contentFor(c.category);

        // A registered occupant of the office seven times in ten when the office has any;
        // otherwise an invented person.
        if (office && !office->occupants.isEmpty() && m_random.chance(0.7)) {
            const Occupant& o = m_random.pick(office->occupants);
            c.occupantId = o.id;
            c.complainant = o.name;
            c.address = o.address;
            // An occupant without a phone leaves the column NULL rather than empty.
            c.phone = o.phone.isEmpty() ? QVariant() : QVariant(o.phone);
        } else {
            c.complainant = personName();
            if (m_random.chance(0.6))
                c.address = (office ? office->name : QStringLiteral("翠湖苑")) +
                            QStringLiteral("%1栋%2室")
                                .arg(m_random.between(1, 18))
                                .arg(m_random.between(1, 28) * 100 + m_random.between(1, 4));
            if (m_random.chance(0.9))
                c.phone = phone();
        }
        // Only channels with exactly these names get account fields; the ids are eight zero-padded
        // digits, so 42 becomes 00000042.
        if (c.channel == QStringLiteral("微信")) {
            c.wechatId = QStringLiteral("wxid_%1").arg(m_random.next() % 100000000ull, 8, 10,
                                                       QLatin1Char('0'));
            c.wechatName = m_random.pick(m_texts.nicknames);
        } else if (c.channel == QLatin1String("App")) {
            c.appId =
                QStringLiteral("U%1").arg(m_random.next() % 100000000ull, 8, 10, QLatin1Char('0'));
            // The app account name is the complainant's name.
            c.appName = c.complainant;
        }
        // About 3% carry a complainant's file, stamped 1 to 20 minutes after the complaint and
        // filed under the receiving clerk's number.
        if (m_random.chance(0.03))
            c.files.append(file(QStringLiteral("投诉人提交"), clerk.holderNo,
                                made + m_random.between(1, 20) * kMinute,
                                QStringLiteral("投诉说明")));

        // history uses clerk as the reply handler on the acceptance step and office for routing.
        history(&c, clerk, office);
        return c;
    }

private:
    // Precondition: positions is not empty. With both kinds present, a clerk four times in five;
    // with only one kind, that kind. The returned reference points into the organisation, not into
    // the local pointer lists.
    const Position& deskPosition(const QList<Position>& positions) {
        // Mostly the clerk; the head of the desk now and then.
        QList<const Position*> clerks, heads;
        for (const Position& p : positions)
            (p.head ? heads : clerks).append(&p);
        if (!clerks.isEmpty() && (heads.isEmpty() || m_random.chance(0.8)))
            return *clerks.at(m_random.below(int(clerks.size())));
        return *heads.at(m_random.below(int(heads.size())));
    }

    // A head three times in four when the department has any; otherwise any position, heads
    // included.
    const Position& handlerIn(const QString& department) {
        const QList<Position>& positions = m_org.positionsOf.value(department);
        QList<const Position*> heads;
        for (const Position& p : positions)
            if (p.head)
                heads.append(&p);
        if (!heads.isEmpty() && m_random.chance(0.75))
            return *heads.at(m_random.below(int(heads.size())));
        return positions.at(m_random.below(int(positions.size())));
    }

    // Unlisted channel names weigh 5. A channel whose receivers exclude the department weighs 0
    // and is never drawn, unless every channel weighs 0, when weighted falls back to the last
    // channel.
    QString channelFor(const QString& department) {
        QList<double> weights;
        for (const Channel& c : m_org.channels) {
            double w = 5;
            if (c.name == QStringLiteral("电话"))
                w = 45;
            else if (c.name == QStringLiteral("来访"))
                w = 25;
            else if (c.name == QStringLiteral("微信"))
                w = 12;
            else if (c.name == QLatin1String("App"))
                w = 10;
            else if (c.name == QStringLiteral("信函"))
                w = 3;
            if (!c.receivers.isEmpty() && !c.receivers.contains(department))
                w = 0;
            weights << w;
        }
        return m_org.channels.at(m_random.weighted(weights)).name;
    }

    // Built parallel to m_org.categories, so the drawn index selects the category at the same
    // position; unknown categories weigh 5.
    QList<double> categoryWeights() const {
        QList<double> weights;
        for (const QString& c : m_org.categories) {
            if (c == QStringLiteral("设施维修"))
                weights << 32;
            else if (c == QStringLiteral("环境卫生"))
                weights << 20;
            else if (c == QStringLiteral("安全秩序"))
                weights << 12;
            else if (c == QStringLiteral("噪音扰民"))
                weights << 12;
            else if (c == QStringLiteral("服务态度"))
                weights << 9;
            else if (c == QStringLiteral("收费问题"))
                weights << 10;
            else
                weights << 5;
        }
        return weights;
    }

    QString contentFor(const QString& category) {
        // Categories without their own text list draw from otherComplaints.
        const QStringList pool = m_texts.complaints.value(category, m_texts.otherComplaints);
        QString text = m_random.pick(pool);
        // Up to three different sentences more.
        const int more = m_random.weighted({45, 30, 15, 10});
        const int first = m_random.below(int(m_texts.additions.size()));
        for (int i = 0; i < more; ++i)
            text += m_texts.additions.at((first + i) % m_texts.additions.size());
        return text;
    }

    QString personName() {
        const QString surname = m_random.pick(m_texts.surnames);
        // About 12% are a surname with a title; the rest are a surname and a given name.
        if (m_random.chance(0.12))
            return surname +
                   (m_random.chance(0.5) ? QStringLiteral("先生") : QStringLiteral("女士"));
        return surname + m_random.pick(m_texts.givenNames);
    }

    QString phone() {
        static const char* const prefixes[] = {"138", "139", "137", "136", "135",
                                               "150", "158", "186", "189", "133"};
        // below(10) matches the ten prefixes; three prefix digits plus eight zero-padded digits
        // make 11 in all.
        return QString::fromLatin1(prefixes[m_random.below(10)]) +
               QStringLiteral("%1").arg(m_random.next() % 100000000ull, 8, 10, QLatin1Char('0'));
    }

    // The time is clamped to now so no file is dated after the generated moment. The body is the
    // title line plus 3 to 30 random findings with CRLF endings, stored as UTF-8 bytes.
    File file(const QString& type, const QString& employeeNo, Seconds at, const QString& title) {
        File f;
        f.type = type;
        f.employeeNo = employeeNo;
        f.at = std::min(at, m_now);
        // Example: the title followed by 4 and .txt.
        f.name = QStringLiteral("%1%2.txt").arg(title).arg(m_random.between(1, 9));
        QString body = title + QStringLiteral("\r\n");
        const int lines = m_random.between(3, 30);
        for (int i = 0; i < lines; ++i)
            body += m_random.pick(m_texts.findings) + QStringLiteral("\r\n");
        f.content = body.toUtf8();
        return f;
    }

    // A fixed category route wins. The office route uses the office's department, or 110 when the
    // complaint has no office. Categories outside kRoutes get one of the handlers at random.
    QString routeFor(const QString& category, const Office* office) {
        for (const Route& r : kRoutes)
            if (category == QString::fromUtf8(r.category)) {
                if (QLatin1String(r.department) != QLatin1String(kOffice))
                    return QString::fromLatin1(r.department);
                return office ? office->department : QStringLiteral("110");
            }
        return QString::fromLatin1(kHandlers[m_random.below(3)]);
    }

    // The department's name as the waiting status shows it: up to its first blank.
    QString nameOf(const QString& department) const {
        // Precondition: the department is staffed, which check makes true for every department
        // history can route to.
        return firstWord(m_org.positionsOf.value(department).first().departmentName);
    }

    // removeAll drops every copy of notThis, including the office department when it is the same,
    // so the next department always differs from the current one. At least two choices remain
    // because the three handlers are distinct.
    QString otherHandler(const QString& notThis, const Office* office) {
        QStringList choices;
        for (const char* h : kHandlers)
            choices << QString::fromLatin1(h);
        if (office)
            choices << office->department;
        choices.removeAll(notThis);
        return m_random.pick(choices);
    }

    Seconds delay(double meanHours, Seconds least, Seconds most) {
        // The cap applies to the whole delay, least included. Example: delay(4, 10 * kMinute, 5 *
        // kDay) is 10 minutes plus an exponential draw averaging 4 hours, cut to 5 days.
        const Seconds d = least + Seconds(m_random.exponential(meanHours * kHour));
        return std::min(d, most);
    }

    // Where the complaint stands now: every event is timed, and the ones still to come
    // have not happened. A few complaints stall at a stage.
    void history(Complaint* c, const Position& clerk, const Office* office) {
        // This initial status stays for voided, forgotten and not yet accepted complaints.
        c->status = QStringLiteral("尚未受理");
        if (m_random.chance(0.02)) { // recorded twice or by mistake, and voided
            // A voided complaint gets no steps; its voided time is stored only if it is not after
            // now, otherwise the column stays NULL.
            const Seconds voided = c->made + delay(3, 5 * kMinute, 2 * kDay);
            if (voided <= m_now)
                c->voided = dateTimeText(voided);
            return;
        }
        // One in a thousand is never accepted and keeps no steps.
        if (m_random.chance(0.001)) // forgotten in the queue
            return;
        // Each stage starts from the end of the one before, and the history stops as soon as a
        // stage would pass now, leaving later fields null.
        const Seconds accepted = c->made + delay(4, 10 * kMinute, 5 * kDay);
        if (accepted > m_now)
            return;
        // The accepting position is drawn again, so it can differ from the receiving clerk.
        const Position& acceptor = deskPosition(m_org.positionsOf.value(c->department));
        c->status = QStringLiteral("已受理");
        c->accepted = dateTimeText(accepted);
        Step first;
        first.department = acceptor.department;
        first.position = acceptor.code;
        first.received = accepted;
        c->steps.append(first);

        Seconds done = accepted; // when the last department finished
        // Fifteen in a hundred are answered by the desk itself: done stays at the acceptance time
        // and no department steps are added.
        if (!m_random.chance(0.15)) {
            // Dispatched to a department, which may pass it on.
            const Seconds dispatched = accepted + delay(1.5, 5 * kMinute, 2 * kDay);
            // If dispatch would come after now, the complaint stays accepted with only the open
            // acceptance step, which has no finding yet.
            if (dispatched > m_now)
                return;
            // The acceptance step's finding is set only once the complaint is dispatched.
            c->steps[0].finding = m_random.pick(m_texts.findings);
            // 1 to 3 departments, with weights 80, 16 and 4.
            const int departments = 1 + m_random.weighted({80, 16, 4});
            QString department = routeFor(c->category, office);
            // Why the complaint reaches a department: the dispatch's words, then the
            // opinion of the department that passed it on.
            QString reason = m_random.pick(m_texts.dispatchReasons).arg(nameOf(department));
            Seconds received = dispatched;
            for (int i = 0; i < departments; ++i) {
                const Position& handler = handlerIn(department);
                Step step;
                step.department = department;
                step.position = handler.code;
                step.received = received;
                step.reason = reason;
                // One step in two hundred stalls: its mean time rises from 30 to 1200 hours, still
                // capped at 90 days.
                const double stall = m_random.chance(0.005) ? 40 : 1;
                const Seconds ended = received + delay(30 * stall, kHour, 90 * kDay);
                // A step not finished by now is written open, with no end, finding, handler or
                // opinion, and the status names its department; no later departments are drawn.
                if (ended > m_now) {
                    c->steps.append(step);
                    c->status =
                        QStringLiteral("等待 ") + nameOf(department) + QStringLiteral(" 处理");
                    return;
                }
                step.ended = ended;
                // Finished steps always carry a finding, a handler and an opinion.
                step.finding = m_random.pick(m_texts.findings);
                step.handler = handler.holderName;
                if (m_random.chance(0.02))
                    c->files.append(file(QStringLiteral("调查处理"), handler.holderNo,
                                         received + (ended - received) / 2,
                                         QStringLiteral("现场情况")));
                // When the complaint is passed on, this step's opinion is the same text that
                // becomes the next step's reason, chaining the steps.
                if (i + 1 < departments) {
                    department = otherHandler(department, office);
                    reason = m_random.pick(m_texts.transferReasons).arg(nameOf(department));
                    step.opinion = reason;
                } else {
                    // The last department closes with a plain handling opinion.
                    step.opinion = m_random.pick(m_texts.opinions);
                }
                c->steps.append(step);
                // The next department receives the complaint at the moment this one ended, so
                // steps follow each other without gaps.
                received = ended;
                done = ended;
            }
            // Status once every department has finished but no reply exists yet.
            c->status = QStringLiteral("处理完成，等待答复");
        }

        // The reply, dated by the day the desk typed in.
        if (m_random.chance(0.003))
            return;
        // Counted from the last department's end, or from acceptance when no department was
        // involved.
        const Seconds replied = done + delay(20, 30 * kMinute, 20 * kDay);
        if (replied > m_now)
            return;
        // The reply keeps only the day, stored as midnight, so within that day it can be earlier
        // than done.
        const Seconds replyDay = startOfDay(replied);
        const QString answer = m_random.pick(m_texts.replies);
        c->status = QStringLiteral("处理完成");
        c->reply = answer;
        c->replyMethod = m_random.pick(m_org.replyMethods);
        c->replied = dateTimeText(replyDay);
        // About 87% are satisfied; the flag is written as 1 or 0, with a dissatisfaction reason
        // only for 0.
        const bool satisfied = m_random.chance(0.87);
        c->satisfied = satisfied ? 1 : 0;
        if (!satisfied)
            c->dissatisfaction = m_random.pick(m_texts.dissatisfaction);
        // The acceptance step closes on the reply day, handled by the receiving clerk, with the
        // reply as its result.
        Step& acceptance = c->steps[0];
        acceptance.ended = replyDay;
        acceptance.handler = clerk.holderName;
        acceptance.result = answer;
        // A dispatched complaint already has a finding here; an undispatched one gets one half the
        // time.
        if (acceptance.finding.isNull() && m_random.chance(0.5))
            acceptance.finding = m_random.pick(m_texts.findings);
    }

    // Refers to the organisation local to generateComplaints, which lives until the generator is
    // gone.
    const Organisation& m_org;
    const Seconds m_now;
    Random m_random;
    // Built once per generator, so every complaint picks from the same lists.
    Texts m_texts;
};

// Turns an empty text into NULL for the column.
QVariant orNull(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// The error text names the kind of row and carries the driver's message.
bool run(QSqlQuery& q, const char* what, QString* error) {
    if (q.exec())
        return true;
    *error = QStringLiteral("cannot write %1: %2").arg(QLatin1String(what), q.lastError().text());
    return false;
}

} // namespace

bool generateComplaints(QSqlDatabase& db, int count, const QDate& today, GenerateSummary* summary,
                        QString* error) {
    GenerateSummary done;
    Organisation org;
    if (!readOrganisation(db, &org, error))
        return false;
    // now is noon of the given day; every generated time is at or before it.
    const Seconds now = secondsOf(today) + 12 * kHour;
    Generator generator(org, now, count);
    if (!generator.check(error))
        return false;

    QSqlQuery clear(db);
    // Files and steps are cleared before the complaints themselves.
    for (const char* table : {"投诉资料", "投诉信息处理", "投诉信息"}) {
        if (!clear.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(table)))) {
            *error = QStringLiteral("cannot clear %1: %2")
                         .arg(QString::fromUtf8(table), clear.lastError().text());
            return false;
        }
    }
    // Resets the AUTOINCREMENT counters SQLite keeps for these tables; the result is not checked.
    clear.exec(QStringLiteral("DELETE FROM sqlite_sequence WHERE name IN "
                              "('投诉资料', '投诉信息处理', '投诉信息')"));

    // A bulk load: the complaint tables' indexes are made again once the rows are in, which
    // is much quicker than keeping each of them in order row by row.
    QStringList indexes;
    {
        QSqlQuery q(db);
        // sql IS NOT NULL leaves out SQLite's automatic indexes for UNIQUE and PRIMARY KEY
        // constraints, which cannot be dropped and stay with the table.
        if (!q.exec(QStringLiteral(
                "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL "
                "AND tbl_name IN ('投诉信息', '投诉信息处理', '投诉资料')"))) {
            *error = QStringLiteral("cannot read the indexes: %1").arg(q.lastError().text());
            return false;
        }
        QStringList names;
        while (q.next()) {
            names << q.value(0).toString();
            indexes << q.value(1).toString();
        }
        // Indexes are dropped only after every name and statement has been read, so the
        // sqlite_master query is finished first.
        for (const QString& name : names)
            if (!clear.exec(QStringLiteral("DROP INDEX %1").arg(name))) {
                *error = QStringLiteral("cannot drop index %1: %2")
                             .arg(name, clear.lastError().text());
                return false;
            }
    }

    QSqlQuery complaintInsert(db);
    QSqlQuery stepInsert(db);
    QSqlQuery fileInsert(db);
    // Placeholders are bound by position, so the value arrays below must list fields in the same
    // order as these column lists: 26 for complaints, 11 for steps, 6 for files. Evaluation stops
    // at the first failing prepare, so the concatenated error shows that query's message.
    if (!complaintInsert.prepare(QStringLiteral(
            "INSERT INTO 投诉信息 (投诉编号, 流水号, 部门编号, 部门名称, 管理处代号, ZH_ID, 投诉人,"
            " 地址, 联系电话, 投诉类别, 投诉方式, 投诉时间, 投诉内容, 接待人, 处理状态, 受理时间,"
            " 撤销时间, 答复内容, 答复方式, 处理时间, 结果满意度, 原因, 微信号, 微信名, AppID, "
            "APP名)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?)")) ||
        !stepInsert.prepare(QStringLiteral("INSERT INTO 投诉信息处理 (投诉编号, 顺序号, 处理部门, "
                                           "处理岗位, 接受时间, 处理结束时间,"
                                           " 处理意见, 调查情况, 处理人, 转呈原因, 处理结果)"
                                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")) ||
        !fileInsert.prepare(
            QStringLiteral("INSERT INTO 投诉资料 (投诉编号, 类型, 文件名, 文件, CZYDH, updatedate)"
                           " VALUES (?, ?, ?, ?, ?, ?)"))) {
        *error = QStringLiteral("cannot prepare the inserts: %1")
                     .arg(complaintInsert.lastError().text() + stepInsert.lastError().text() +
                          fileInsert.lastError().text());
        return false;
    }

    // All times are drawn before any complaint, so the sequence of random draws, and with it every
    // row, depends only on count and today.
    const std::vector<Seconds> times = generator.times(count);
    for (int i = 0; i < count; ++i) {
        const Complaint c = generator.complaint(times[std::size_t(i)]);
        const int serial = i + 1;
        // The complaint number is the serial zero-padded to eight digits, for example 42 gives
        // 00000042; steps and files carry it as their link.
        const QString number = QStringLiteral("%1").arg(serial, 8, 10, QLatin1Char('0'));
        // The empty office code becomes NULL through orNull; the other QVariant members are
        // already null when unset.
        const QVariant values[] = {number,
                                   serial,
                                   c.department,
                                   c.departmentName,
                                   orNull(c.officeCode),
                                   c.occupantId,
                                   c.complainant,
                                   c.address,
                                   c.phone,
                                   c.category,
                                   c.channel,
                                   dateTimeText(c.made),
                                   c.content,
                                   c.receiver,
                                   c.status,
                                   c.accepted,
                                   c.voided,
                                   c.reply,
                                   c.replyMethod,
                                   c.replied,
                                   c.satisfied,
                                   c.dissatisfaction,
                                   c.wechatId,
                                   c.wechatName,
                                   c.appId,
                                   c.appName};
        for (int v = 0; v < int(std::size(values)); ++v)
            complaintInsert.bindValue(v, values[v]);
        if (!run(complaintInsert, "a complaint", error))
            return false;
        // Counted only after the row is written, so the summary matches what the database holds.
        ++done.complaints;

        // Step numbers start at 1, in the order history appended the steps.
        for (int s = 0; s < c.steps.size(); ++s) {
            const Step& step = c.steps.at(s);
            // An open step, whose ended is -1, gets NULL as its end time.
            const QVariant stepValues[] = {number,
                                           s + 1,
                                           step.department,
                                           step.position,
                                           dateTimeText(step.received),
                                           step.ended < 0 ? QVariant()
                                                          : QVariant(dateTimeText(step.ended)),
                                           step.opinion,
                                           step.finding,
                                           step.handler,
                                           step.reason,
                                           step.result};
            for (int v = 0; v < int(std::size(stepValues)); ++v)
                stepInsert.bindValue(v, stepValues[v]);
            if (!run(stepInsert, "a processing step", error))
                return false;
            ++done.steps;
        }
        for (const File& f : c.files) {
            fileInsert.bindValue(0, number);
            fileInsert.bindValue(1, f.type);
            fileInsert.bindValue(2, f.name);
            fileInsert.bindValue(3, f.content);
            fileInsert.bindValue(4, f.employeeNo);
            fileInsert.bindValue(5, dateTimeText(f.at));
            if (!run(fileInsert, "an attached file", error))
                return false;
            ++done.files;
        }
    }
    // Each index is remade from its saved CREATE statement once all rows are in.
    for (const QString& index : indexes) {
        QSqlQuery q(db);
        if (!q.exec(index)) {
            *error = QStringLiteral("cannot make index: %1").arg(q.lastError().text());
            return false;
        }
    }
    // summary is optional and is written only on success.
    if (summary)
        *summary = done;
    return true;
}

} // namespace desk
