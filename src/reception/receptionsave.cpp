// Saving the entry panel: SaveData inserts a new complaint with the next number,
// UpdateData writes an opened one back; both bring the list row up to date in place.

#include "receptionwindow.h"

#include "controls/flexgrid.h"
#include "controls/twips.h"
#include "data/connection.h"
#include "data/status.h"
#include "listcolumns.h"
#include "controls/panelwidgets.h"
#include "receptionrules.h"
#include "platform/operator.h"
#include "platform/platform.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace reception::listcol;
using controls::WaitCursor;

namespace {

using Fields = QList<QPair<QString, QVariant>>;

// Empty text goes to the database as a NULL of string type rather than as an empty string, so a
// blank address, phone or content field is stored as missing.
QVariant textOrNull(const QString& text) {
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

// The occupant id is stored as a 64-bit number: " 1203 " becomes 1203 after trimming, while empty
// or non-numeric text becomes a typed NULL.
QVariant ownerValue(const QString& ownerId) {
    bool ok = false;
    const qint64 id = ownerId.trimmed().toLongLong(&ok);
    return ok ? QVariant(id) : QVariant(QMetaType::fromType<qlonglong>());
}

// An invalid time, which is what checkTimeAndOffice leaves for an empty time field, is stored as
// NULL.
QVariant timeValue(const QDateTime& when) {
    return when.isValid() ? QVariant(when) : QVariant(QMetaType::fromType<QString>());
}

// The select list stops before FROM, so each caller appends its own table and condition; the
// number probe and the re-reads after storing all read these columns.
const QString StoredColumns = QStringLiteral(
    "SELECT ID, 投诉编号, 流水号, 部门编号, 部门名称, 管理处代号, ZH_ID, 投诉人, 地址, "
    "联系电话, 投诉类别, 投诉方式, 投诉时间, 投诉内容, 接待人, 处理状态 ");

} // namespace

// The number is quoted as text through sqlText. The query has no status condition, so any row with
// this number counts as taken.
bool ReceptionWindow::complaintNumberTaken(const QString& number) {
    const desk::Recordset probe = Connection::SharedConnection().query(
        StoredColumns + QStringLiteral(" From 投诉信息") + QStringLiteral(" Where 投诉编号='") +
        desk::sqlText(number) + QStringLiteral("'"));
    return !probe.isEmpty();
}

// Checks the two entry fields that need parsing and hands back their values; on false the message
// has already been shown and the caller stops before touching the database.
bool ReceptionWindow::checkTimeAndOffice(QDateTime* when, QString* officeCode) {
    const QString time = text1(0);
    *when = QDateTime();
    // An empty time is allowed here: when stays invalid and timeValue stores it as NULL.
    if (!time.isEmpty()) {
        *when = reception::parseDateTime(time);
        if (!when->isValid()) {
            Platform::message(this, QStringLiteral("投诉时间“") + time +
                                        QStringLiteral("”不是有效的日期时间，请按“yyyy-mm-dd "
                                                       "hh:mm”的格式输入，或用“选择”设置时间。"));
            return false;
        }
    }
    // Cleared first, so that an empty office hands back an empty code, which both callers take as
    // leaving 管理处代号 out of their fields.
    officeCode->clear();
    const QString office = text1(6);
    // A non-empty office must be in "code name" form; itemCode puts the code part into officeCode.
    if (!office.isEmpty() && !reception::itemCode(office, officeCode)) {
        Platform::message(this, QStringLiteral("对应项目“") + office +
                                    QStringLiteral("”不是“代号 名称”的形式，请从业户列表中选择"
                                                   "管理项目，或清空对应项目。"));
        return false;
    }
    return true;
}

// Fills the columns the panel can change from the first row of a re-read recordset; number,
// receiver, status, ID and row colour are left to the caller.
void ReceptionWindow::showStoredInRow(int row, const desk::Recordset& stored) {
    auto field = [&](const char* name) { return stored.text(0, QString::fromUtf8(name)); };
    m_list->setTextMatrix(row, ColCategory, field("投诉类别"));
    m_list->setTextMatrix(row, ColChannel, field("投诉方式"));
    m_list->setTextMatrix(row, ColTime, field("投诉时间"));
    m_list->setTextMatrix(row, ColComplainant, field("投诉人"));
    m_list->setTextMatrix(row, ColAddress, field("地址"));
    m_list->setTextMatrix(row, ColPhone, field("联系电话"));
    m_list->setTextMatrix(row, ColContent, field("投诉内容"));
    // The office column shows the panel's "code name" text, not the code stored in the row.
    m_list->setTextMatrix(row, ColOffice, text1(6));
    // Kept in step with the stored occupant, so that opening the row again carries it.
    m_list->setTextMatrix(row, ColOwner, field("ZH_ID"));
}

// Returns true once the complaint is stored, even when the re-read for the list row fails; on
// false nothing has been stored and the panel stays open.
bool ReceptionWindow::SaveData() {
    if (text1(1).isEmpty()) {
        Platform::message(this, QStringLiteral("请输入投诉人"));
        return false;
    }
    if (text1(4).isEmpty()) {
        Platform::message(this, QStringLiteral("请输入投诉内容"));
        return false;
    }
    // A combo with no item chosen has index -1.
    if (m_combo4->currentIndex() < 0) {
        Platform::message(this, QStringLiteral("请选择投诉类别！"));
        return false;
    }
    if (m_combo5->currentIndex() < 0) {
        Platform::message(this, QStringLiteral("请选择投诉方式！"));
        return false;
    }
    QDateTime when;
    QString officeCode;
    if (!checkTimeAndOffice(&when, &officeCode))
        return false;

    WaitCursor wait;
    const OperatorContext& op = Operator();
    desk::SqlConnection& db = Connection::SharedConnection();
    qint64 id = 0;
    QString number;
    try {
        // The next serial is derived from the largest serial stored so far; a result without rows
        // passes a null value to serialAfter.
        const desk::Recordset largest = db.query(QStringLiteral("Select Max(流水号) as LSH") +
                                                 QStringLiteral(" From 投诉信息"));
        qint64 serial =
            reception::serialAfter(largest.isEmpty() ? QVariant() : largest.value(0, 0));
        bool stored = false;
        // Another desk may store the same number between our probe and our store; the
        // number's uniqueness then refuses ours and the next free number is taken.
        for (int attempt = 0; attempt < reception::MaxStoreAttempts && !stored; ++attempt) {
            // firstFreeSerial moves the serial past any number that complaintNumberTaken reports,
            // and complaintNumber turns the serial into the stored 投诉编号.
            serial = reception::firstFreeSerial(
                serial, [this](const QString& n) { return complaintNumberTaken(n); });
            number = reception::complaintNumber(serial);
            Fields fields;
            fields << qMakePair(QStringLiteral("投诉编号"), QVariant(number))
                   << qMakePair(QStringLiteral("投诉类别"),
                                QVariant(reception::itemName(m_combo4->currentText())))
                   << qMakePair(QStringLiteral("投诉方式"),
                                QVariant(reception::itemName(m_combo5->currentText())))
                   << qMakePair(QStringLiteral("流水号"), QVariant(serial))
                   << qMakePair(QStringLiteral("部门编号"), QVariant(op.DepartmentCode))
                   << qMakePair(QStringLiteral("部门名称"), QVariant(op.DepartmentName));
            // Without an office the column is left out of the insert, so the table's default
            // applies to it.
            if (!officeCode.isEmpty())
                fields << qMakePair(QStringLiteral("管理处代号"), QVariant(officeCode));
            fields << qMakePair(QStringLiteral("ZH_ID"), ownerValue(m_ownerId))
                   << qMakePair(QStringLiteral("投诉人"), QVariant(text1(1)))
                   << qMakePair(QStringLiteral("处理状态"), QVariant(desk::statusNotAccepted()))
                   << qMakePair(QStringLiteral("地址"), textOrNull(text1(2)))
                   << qMakePair(QStringLiteral("联系电话"), textOrNull(text1(3)))
                   << qMakePair(QStringLiteral("投诉内容"), textOrNull(text1(4)))
                   << qMakePair(QStringLiteral("投诉时间"), timeValue(when))
                   << qMakePair(QStringLiteral("接待人"), QVariant(m_combo2->currentText()));
            try {
                id = db.insertRow(QStringLiteral("投诉信息"), fields);
                stored = true;
            } catch (const desk::DbError&) {
                // A failure while the number is still free is some other fault: it is rethrown to
                // the outer handler, which shows it and returns false.
                if (!complaintNumberTaken(number))
                    throw;
                // The clashing number now belongs to another desk, so the next attempt starts one
                // past it.
                ++serial;
            }
        }
        // Every attempt lost its number to another desk; number holds the last one tried.
        if (!stored) {
            Platform::message(this, QStringLiteral("投诉编号") + number +
                                        QStringLiteral("已被其他工作站同时占用，投诉尚未保存。"
                                                       "请再按一次“确定”。"));
            return false;
        }
    } catch (const desk::DbError& e) {
        showDbError(e);
        return false;
    }

    // These two buttons are enabled only once the complaint is stored under its number.
    m_command10[0]->setEnabled(true);
    m_command10[1]->setEnabled(true);

    // A failed re-read is shown but does not undo the save; the list then simply gets no new row.
    desk::Recordset stored;
    try {
        stored = db.query(StoredColumns + QStringLiteral(" From 投诉信息 Where ID=") +
                          desk::sqlNumber(id));
    } catch (const desk::DbError& e) {
        showDbError(e);
    }
    if (!stored.isEmpty()) {
        const int r = m_list->addRow();
        // Row 0 is the header, so the row index doubles as the running number: the first data row
        // shows 1.
        m_list->setTextMatrix(r, ColNo, QString::number(r));
        m_list->setTextMatrix(r, ColNumber, stored.text(0, QStringLiteral("投诉编号")));
        showStoredInRow(r, stored);
        m_list->setTextMatrix(r, ColReceiver, stored.text(0, QStringLiteral("接待人")));
        m_list->setTextMatrix(r, ColStatus, stored.text(0, QStringLiteral("处理状态")));
        m_list->setTextMatrix(r, ColView, QStringLiteral("查看"));
        m_list->setTextMatrix(r, ColId, stored.text(0, QStringLiteral("ID")));
        m_list->setRowBackColor(r, reception::unfinishedColour());
        // One text line's height in twips, measured on a single glyph, so newRowHeight can size
        // the row for wrapped content.
        const QFontMetrics metrics(font());
        const int lineHeight =
            controls::pixelsToTwipsY(metrics.boundingRect(QStringLiteral("高")).height(), this);
        const int height =
            reception::newRowHeight(m_list->textWidth(m_list->textMatrix(r, ColContent)),
                                    m_list->colWidth(ColContent), lineHeight);
        // A height of 0 or less leaves the grid's default row height.
        if (height > 0)
            m_list->setRowHeight(r, height);
        // The new row becomes current and is scrolled into view when it is off screen.
        m_list->setRow(r);
        if (!m_list->isRowVisible(r))
            m_list->setTopRow(r);
    }
    m_entry->hide();
    return true;
}

// Writes the panel's fields back over the stored complaint that has the panel's number; errors
// here get a message of their own instead of showDbError.
void ReceptionWindow::UpdateData() {
    if (text1(1).isEmpty()) {
        Platform::message(this, QStringLiteral("请输入投诉人"));
        return;
    }
    if (text1(4).isEmpty()) {
        Platform::message(this, QStringLiteral("请输入投诉内容"));
        return;
    }
    QDateTime when;
    QString officeCode;
    if (!checkTimeAndOffice(&when, &officeCode))
        return;

    WaitCursor wait;
    desk::SqlConnection& db = Connection::SharedConnection();
    // The panel's number field picks the stored row to update; the list's current row is only used
    // afterwards, for display.
    const QString number = text1(5);
    const QString rowOfNumber = QStringLiteral(" From 投诉信息") +
                                QStringLiteral(" Where 投诉编号='") + desk::sqlText(number) +
                                QStringLiteral("'");
    try {
        const desk::Recordset found = db.query(
            QStringLiteral("SELECT ID, 投诉编号, 部门编号, 部门名称, 管理处代号, ZH_ID, "
                           "投诉人, 地址, 联系电话, 投诉类别, 投诉方式, 投诉时间, 投诉内容, "
                           "接待人") +
            rowOfNumber);
        // No stored row with this number: nothing is written and no message is shown.
        if (found.isEmpty())
            return;
        Fields fields;
        fields << qMakePair(QStringLiteral("投诉类别"),
                            QVariant(reception::itemName(m_combo4->currentText())))
               << qMakePair(QStringLiteral("投诉方式"),
                            QVariant(reception::itemName(m_combo5->currentText())));
        // Columns not listed keep their stored value, so an emptied office keeps the old 管理处代号,
        // and number, serial, department, receiver and status are never changed here.
        if (!officeCode.isEmpty())
            fields << qMakePair(QStringLiteral("管理处代号"), QVariant(officeCode));
        fields << qMakePair(QStringLiteral("投诉人"), QVariant(text1(1)))
               << qMakePair(QStringLiteral("ZH_ID"), ownerValue(m_ownerId))
               << qMakePair(QStringLiteral("地址"), textOrNull(text1(2)))
               << qMakePair(QStringLiteral("联系电话"), textOrNull(text1(3)))
               << qMakePair(QStringLiteral("投诉内容"), textOrNull(text1(4)))
               << qMakePair(QStringLiteral("投诉时间"), timeValue(when));
        db.updateRows(QStringLiteral("投诉信息"), fields,
                      QStringLiteral("投诉编号='") + desk::sqlText(number) + QStringLiteral("'"));
        const desk::Recordset stored = db.query(StoredColumns + rowOfNumber);
        const int r = m_list->row();
        // The list is touched only if the current row is a data row that still holds this number;
        // otherwise the database is updated but the list keeps its old text.
        if (stored.isEmpty() || r < 1 || r >= m_list->rows() ||
            m_list->textMatrix(r, ColNumber) != number)
            return;
        showStoredInRow(r, stored);
        // The header row's height serves as the height of one line.
        const int height =
            reception::updatedRowHeight(m_list->textWidth(m_list->textMatrix(r, ColContent)),
                                        m_list->colWidth(ColContent), m_list->rowHeight(0));
        if (height > 0)
            m_list->setRowHeight(r, height);
    } catch (const desk::DbError& e) {
        Platform::message(this, QStringLiteral("出现错误") + QLatin1Char('\n') +
                                    QString::number(e.number) + QLatin1Char(' ') + e.description);
    }
}
