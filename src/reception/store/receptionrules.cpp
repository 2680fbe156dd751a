/*
 * Window-free rules of the reception desk: they turn a serial into its zero-padded complaint
 * number and walk upward to a free one through a probe the caller supplies, split code-and-name
 * items at the first blank, read and write the typed complaint time, and derive the list's texts,
 * origin note, row heights and default month. The store builds its numbers, identity check and
 * month bounds from these, so they must keep their exact text forms.
 */
#include "reception/store/receptionrules.h"

#include <QRegularExpression>
#include <cmath>

namespace reception {

QString complaintNumber(qint64 serial) {
    // Field width 8, base 10, fill '0': serial 42 gives 00000042. The width is a minimum, so a
    // serial with nine or more digits is written in full.
    return QStringLiteral("%1").arg(serial, 8, 10, QLatin1Char('0'));
}

qint64 serialAfter(const QVariant& largestSerial) {
    if (largestSerial.isNull() || !largestSerial.isValid())
        return 1;
    bool ok = false;
    const qint64 largest = largestSerial.toLongLong(&ok);
    return ok ? largest + 1 : 1;
}

// Probes one serial at a time. `taken` receives the formatted number, not the serial, so it can
// look the number up as stored. The loop ends only when the probe reports a number free.
qint64 firstFreeSerial(qint64 serial, const std::function<bool(const QString&)>& taken) {
    while (taken(complaintNumber(serial)))
        ++serial;
    return serial;
}

bool itemCode(const QString& item, QString* code) {
    const int blank = item.indexOf(QLatin1Char(' '));
    if (blank < 0) {
        code->clear();
        return false;
    }
    *code = item.left(blank);
    return true;
}

QString itemName(const QString& item) {
    const int blank = item.indexOf(QLatin1Char(' '));
    return blank < 0 ? item : item.mid(blank + 1);
}

bool isIdentity(const QString& text) {
    // Anchored and limited to 18 digits, so a match always fits a signed 64-bit integer and no
    // sign, blank or quote can reach the statement it is spliced into.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    return digits.match(text).hasMatch();
}

QDateTime parseDateTime(const QString& text) {
    // Accepts '-', '/' or '.' between the date parts, then optionally a blank or 'T' with hh:mm,
    // optional seconds and a fraction that is matched but dropped. Blanks around the whole text
    // are allowed.
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})"
                       "(?:(?:\\s+|T)(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.\\d+)?)?)?\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return {};
    // The expression allows day 31 in any month; QDate's validity check refuses such days.
    const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // The server's date-time type starts in 1753.
    if (!day.isValid() || day.year() < 1753)
        return {};
    QTime time(0, 0);
    if (!m.captured(4).isEmpty()) {
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(),
                     m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
        if (!time.isValid())
            return {};
    }
    return QDateTime(day, time);
}

QString minuteText(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString listTimeText(const QString& stored) {
    if (stored.isEmpty())
        return {};
    const QDateTime when = parseDateTime(stored);
    return when.isValid() ? minuteText(when) : stored;
}

bool isUnfinished(const QString& replyTime) {
    return replyTime.isEmpty();
}

QString listContent(const QString& content) {
    QString out = content;
    out.remove(QStringLiteral("\r\n"));
    out.remove(QLatin1Char('\n'));
    out.remove(QLatin1Char('\r'));
    return out;
}

QString originNote(const QString& wechatId, const QString& appId) {
    QString note;
    if (!wechatId.isEmpty())
        note = QStringLiteral("本投诉来之微信平台。网友：") + wechatId;
    if (!appId.isEmpty())
        note = QStringLiteral("本投诉来之App平台。网友：") + appId;
    return note;
}

int newRowHeight(int textWidth, int colWidth, int lineHeight) {
    if (colWidth <= 0 || textWidth <= colWidth)
        return 0;
    return lineHeight * static_cast<int>(std::ceil(double(textWidth) / double(colWidth)));
}

// Integer quotient plus one. With a header height of 300, text 2500 in a column of 1000 gives
// (2+1)×300 = 900, and text exactly 2000 also gives 900, where newRowHeight with the same height
// gives 600.
int updatedRowHeight(int textWidth, int colWidth, int headerHeight) {
    if (colWidth <= 0 || textWidth <= colWidth)
        return 0;
    return (textWidth / colWidth + 1) * headerHeight;
}

// Does not compare the text with the column first: text 1500 in a column of 1000 gives n = 1 and
// 600, while text 999 gives n = 0 and so 0.
int listRowHeight(int textWidth, int colWidth) {
    if (colWidth <= 0)
        return 0;
    const int n = textWidth / colWidth;
    return n >= 1 ? 300 * (n + 1) : 0;
}

// QString::number does not pad, so month 3 is written as "-3-01" after the year.
QString monthStartText(const QDate& today) {
    return QString::number(today.year()) + QLatin1Char('-') + QString::number(today.month()) +
           QStringLiteral("-01");
}

QString nextMonthStartText(const QDate& today) {
    const QDate first(today.year(), today.month(), 1);
    return first.addMonths(1).toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace reception
