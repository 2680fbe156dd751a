#pragma once
// One complaint in the cached, paged lists of the acceptance and processing windows (and the
// reception list): the fields a list query selects, in their fixed order. A list fills only
// the fields its query selects; the rest stay empty.

#include <QString>
#include <QStringList>
#include <QVector>

namespace desk {

class Recordset;

struct ComplaintListRow {
    qint32 id = 0;          // ID
    QString number;         // 投诉编号
    QString officeCode;     // 管理处代号
    QString complainant;    // 投诉人
    QString address;        // 地址
    QString telephone;      // 联系电话
    QString category;       // 投诉类别
    QString channel;        // 投诉方式
    QString complaintTime;  // 投诉时间
    QString content;        // 投诉内容
    QString investigation;  // 调查情况
    QString receiver;       // 接待人
    QString status;         // 处理状态
    QString acceptanceTime; // 受理时间
    QString handledTime;    // 处理时间 (the processing window: a step's 处理结束时间)
    QString satisfied;      // "√" or empty
    qint32 ownerId = 0;     // ZH_ID, 0 when null
    QString messagingId;    // 微信号
    QString appId;          // AppID
    QString messagingName;  // 微信名
    QString appName;        // APP名
    QString officeName;     // 设置管理处.GYD_Name
    QString answer;         // 答复内容

    // The cells every complaint list of the acceptance and processing windows begins with:
    // number, category, channel, time, complainant, address, telephone, content, office.
    QStringList leadingCells() const {
        return {number,  category,  channel, complaintTime, complainant,
                address, telephone, content, officeName};
    }
};

// Which column of a result fills which field. Empty names leave the field empty; the
// defaults are the tables' own column names, so a query selecting `投诉人` fills
// `complainant` without saying so.
struct ComplaintListColumns {
    QString id = QStringLiteral("ID");
    QString number = QStringLiteral("投诉编号");
    QString officeCode = QStringLiteral("管理处代号");
    QString complainant = QStringLiteral("投诉人");
    QString address = QStringLiteral("地址");
    QString telephone = QStringLiteral("联系电话");
    QString category = QStringLiteral("投诉类别");
    QString channel = QStringLiteral("投诉方式");
    QString complaintTime = QStringLiteral("投诉时间");
    QString content = QStringLiteral("投诉内容");
    QString investigation = QStringLiteral("调查情况");
    QString receiver = QStringLiteral("接待人");
    QString status = QStringLiteral("处理状态");
    QString acceptanceTime = QStringLiteral("受理时间");
    QString handledTime = QStringLiteral("处理时间");
    QString satisfied = QStringLiteral("结果满意度");
    QString ownerId = QStringLiteral("ZH_ID");
    QString messagingId = QStringLiteral("微信号");
    QString appId = QStringLiteral("AppID");
    QString messagingName = QStringLiteral("微信名");
    QString appName = QStringLiteral("APP名");
    QString officeName = QStringLiteral("GYD_Name");
    QString answer = QStringLiteral("答复内容");
};

// The rows of a result, in the result's order. A column the result does not have leaves its
// field empty; a null gives an empty text (0 for the two numbers). The satisfaction column
// (a flag: 1 satisfied) becomes "√" or empty.
QVector<ComplaintListRow> complaintListRows(const Recordset& result,
                                            const ComplaintListColumns& columns = {});

} // namespace desk
