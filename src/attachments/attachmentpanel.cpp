/*
 * Lists, adds, opens and deletes the files stored for one complaint, shown in a FlexGrid whose
 * header is row 0 and whose data rows are numbered from 1. An AttachmentConfig preset picks the
 * column layout and the rules for adding and deleting. The complaint number is read through the
 * complaintShown callback on each call, so the panel always works on the complaint in view. Files
 * go to and from AttachmentStore. A file being opened is first written whole into a temporary
 * folder and then handed to the desktop. Database failures arrive as desk::DbError and are shown
 * as "number |description".
 */
#include "attachmentpanel.h"

#include "attachments/store/attachmentstore.h"
#include "controls/flexgrid.h"
#include "data/connection.h"
#include "platform/operator.h"
#include "platform/platform.h"

#include <QAbstractButton>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QWidget>

namespace attachments {

namespace {

// Text of the browse column; a click in that column opens the row's file.
const QString kBrowse = QStringLiteral("浏览");
// Stored as the type of a reception file, and shown as the source of every row the listing fills
// in.
const QString kComplainantType = QStringLiteral("投诉人提交");
const QString kInvestigationType = QStringLiteral("调查处理");

// The error numbers the operator sees: the file dialog's cancellation, and a file that
// could not be read or written.
constexpr int kCancelled = 32755;

// Header texts separated by '|'. The trailing '|' leaves an empty last column, which the
// constructor hides with width 0 and which holds the stored ID (complainant) or the uploader
// (investigation).
const QString kComplainantFormat =
    QStringLiteral("序  |<文件名%1|^浏览     |").arg(QString(103, QLatin1Char(' ')));
const QString kInvestigationFormat =
    QStringLiteral("序  |<来源          |<文件名%1|^浏览     |").arg(QString(67, QLatin1Char(' ')));

// Creates the folder if needed, then proves it writable by actually opening a file in it.
bool folderIsWritable(const QString& folder) {
    if (!QDir().mkpath(folder))
        return false;
    // Permissions alone do not tell (ACLs, read-only media): try a file.
    QTemporaryFile probe(folder + QStringLiteral("/probe-XXXXXX"));
    // The probe is a QTemporaryFile, so it is removed when it goes out of scope and the check
    // leaves nothing behind.
    return probe.open();
}

} // namespace

// Listing text that ends the quoted complaint number and keeps only rows of type 投诉人提交. Deleting
// needs no uploader check or confirmation, and each listing disables the delete button.
AttachmentConfig AttachmentConfig::reception() {
    AttachmentConfig c; // complainant layout; adds and deletes without asking
    c.formatString = kComplainantFormat;
    c.typeWritten = kComplainantType;
    c.listClosingPiece = QStringLiteral("' And 类型 = '投诉人提交'");
    c.listDisablesDelete = true;
    return c;
}

// Same columns and type as reception, but it reopens the connection before adding, lets only the
// uploader delete after a confirmation, and a click does not enable delete.
AttachmentConfig AttachmentConfig::complainantReadOnly() {
    AttachmentConfig c = reception();
    c.listClosingPiece = QStringLiteral("'  And 类型 = '投诉人提交' ");
    c.reopenBeforeAdd = true;
    c.onlyUploaderDeletes = true;
    c.clickEnablesDelete = false;
    c.listDisablesDelete = false;
    return c;
}

// Inherits reopenBeforeAdd and onlyUploaderDeletes from complainantReadOnly. A click on a row
// enables delete.
AttachmentConfig AttachmentConfig::investigation() {
    AttachmentConfig c = complainantReadOnly(); // the same windows' other grid
    c.layout = Layout::Investigation;
    c.formatString = kInvestigationFormat;
    c.typeWritten = kInvestigationType;
    c.clickEnablesDelete = true;
    return c;
}

// Turns "Name|*.a;*.b|Name2|*.c" pairs into Qt's "Name (*.a *.b);;Name2 (*.c)". With
// attachmentFilter the first choice becomes "Office 文件 (*.doc *.docx *.xls *.xlsx)". A trailing
// name with no pattern part is dropped, and empty patterns between ';' are skipped.
QString dialogFilter(const QString& designFilter) {
    const QStringList parts = designFilter.split(QLatin1Char('|'));
    QStringList choices;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns)
            p = p.trimmed();
        choices << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return choices.join(QStringLiteral(";;"));
}

QString attachmentFilter() {
    return QStringLiteral("Office 文件|*.doc;*.docx;*.xls;*.xlsx|图片文件|*.Jpg;*.Jpeg;*.Bmp|"
                          "视频文件|*.mp4;*.avi|所有文件|*.*");
}

// Keeps only the last path segment so the file cannot be written outside the temporary folder.
// "C:\docs\a.doc" becomes "C:/docs/a.doc", then "a.doc". "D:x.doc" becomes "x.doc". An empty name,
// ".", or ".." gives "attachment".
QString plainFileName(const QString& storedName) {
    QString name = storedName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.section(QLatin1Char('/'), -1);
    // A drive prefix ("C:x") names a folder on some systems.
    const int colon = name.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0)
        name = name.mid(colon + 1);
    name = name.trimmed();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("attachment");
    return name;
}

// Tries the program's own Temp folder first (probed with a real file). Otherwise it uses Temp
// under the app's local data folder, or under the system temp folder if that location is empty. It
// returns an empty string when the last folder cannot be made, and callers treat that as failure.
QString temporaryFolder(const QString& programFolder) {
    const QString own = programFolder + QStringLiteral("/Temp");
    if (folderIsWritable(own))
        return own;
    QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    const QString user = base + QStringLiteral("/Temp");
    return QDir().mkpath(user) ? user : QString();
}

// QSaveFile writes to a side file and replaces the target only on commit. A failed open, a short
// write or a failed commit therefore leaves any earlier file at that path as it was, and
// cancelWriting discards the partial write.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = path + QStringLiteral(": ") + file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

// The grid starts with only its header row. The viewport's resizes are filtered so the file-name
// column keeps filling the width. Either button may be null, and then it is simply not connected.
AttachmentPanel::AttachmentPanel(controls::FlexGrid* grid, QAbstractButton* addButton,
                                 QAbstractButton* deleteButton,
                                 std::function<QString()> complaintShown,
                                 const AttachmentConfig& config, QObject* parent)
    : QObject(parent), m_grid(grid), m_add(addButton), m_delete(deleteButton),
      m_complaintShown(std::move(complaintShown)), m_config(config) {
    m_grid->setFormatString(m_config.formatString);
    m_grid->setHeaderAlignment(Qt::AlignCenter);
    m_grid->setRows(1);
    m_grid->setColWidth(m_grid->cols() - 1, 0);
    m_grid->viewport()->installEventFilter(this);

    connect(m_grid, &controls::FlexGrid::gridClick, this, &AttachmentPanel::onGridClick);
    connect(m_grid, &controls::FlexGrid::gridDoubleClick, this,
            &AttachmentPanel::onGridDoubleClick);
    if (m_add)
        connect(m_add, &QAbstractButton::clicked, this, [this] { AddAttachment(); });
    if (m_delete)
        connect(m_delete, &QAbstractButton::clicked, this, [this] { 删除资料(); });
}

bool AttachmentPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        fitFileNameColumn();
    return QObject::eventFilter(watched, event);
}

// The file-name column takes what the other columns leave of the grid's width, so that the
// "浏览" link stays in view however small the panel holding the grid is.
void AttachmentPanel::fitFileNameColumn() {
    // Example: viewport 600 px with visible other columns of 40 and 80 gives 480. A narrower
    // viewport still keeps the width of six characters, so the name column never shrinks to
    // nothing.
    const int name = fileNameColumn();
    int others = 0;
    for (int c = 0; c < m_grid->cols(); ++c)
        if (c != name && !m_grid->isColumnHidden(c))
            others += m_grid->columnWidth(c);
    const int available = m_grid->viewport()->width() - others;
    const int minimum = m_grid->fontMetrics().horizontalAdvance(QStringLiteral("文件名文件名"));
    m_grid->setColumnWidth(name, qMax(available, minimum));
}

int AttachmentPanel::fileNameColumn() const {
    return m_config.layout == Layout::Complainant ? 1 : 2;
}

int AttachmentPanel::browseColumn() const {
    return m_config.layout == Layout::Complainant ? 2 : 3;
}

// A text that is not a number gives 0.
qint64 AttachmentPanel::rowId(int row) const {
    return rowIdText(row).toLongLong();
}

// The complainant layout keeps the ID in its hidden last column, the investigation layout
// as the row's data value (its last column holds the uploader).
QString AttachmentPanel::rowIdText(int row) const {
    if (m_config.layout == Layout::Complainant)
        return m_grid->textMatrix(row, m_grid->cols() - 1);
    return m_grid->rowData(row).toString();
}

QWidget* AttachmentPanel::window() const {
    return m_grid ? m_grid->window() : nullptr;
}

// The message reads "number |description".
void AttachmentPanel::showError(int number, const QString& description) const {
    Platform::message(window(), QString::number(number) + QStringLiteral(" |") + description);
}

void AttachmentPanel::setDeleteEnabled(bool on) {
    if (m_delete)
        m_delete->setEnabled(on);
}

// Also creates the folder as a side effect of temporaryFolder.
QString AttachmentPanel::TpmePath() {
    return temporaryFolder(Platform::programFolder());
}

// addRow returns the new row's index, which is also its visible sequence number. An id of 0 or
// less is not written, leaving the cell or the row data empty. source and uploader are used only
// in the investigation layout.
int AttachmentPanel::appendRow(qint64 id, const QString& fileName, const QString& source,
                               const QString& uploader) {
    const int row = m_grid->addRow();
    const int last = m_grid->cols() - 1;
    m_grid->setTextMatrix(row, 0, QString::number(row));
    if (m_config.layout == Layout::Complainant) {
        m_grid->setTextMatrix(row, 1, fileName);
        m_grid->setTextMatrix(row, 2, kBrowse);
        if (id > 0)
            m_grid->setTextMatrix(row, last, QString::number(id));
    } else {
        m_grid->setTextMatrix(row, 1, source);
        m_grid->setTextMatrix(row, 2, fileName);
        m_grid->setTextMatrix(row, 3, kBrowse);
        m_grid->setTextMatrix(row, last, uploader);
        if (id > 0)
            m_grid->setRowData(row, id);
    }
    return row;
}

void AttachmentPanel::资料列表() {
    // Emptied first: after a failed listing no file of another complaint stays in view.
    m_grid->setRows(1);
    try {
        const QVector<StoredAttachment> files =
            AttachmentStore().list(m_complaintShown(), m_config.listClosingPiece);
        // Hidden while the rows are added, and made visible again on both the success and the
        // error path.
        m_grid->setVisible(false);
        m_grid->setCol(0);
        for (const StoredAttachment& file : files)
            appendRow(file.id, file.fileName, kComplainantType);
        m_grid->setVisible(true);
        if (m_config.listDisablesDelete)
            setDeleteEnabled(false);
    } catch (const desk::DbError& e) {
        m_grid->setVisible(true);
        showError(e.number, e.description);
    }
}

void AttachmentPanel::AddAttachment() {
    try {
        if (m_config.reopenBeforeAdd)
            Connection::ReopenConnection();
        const Platform::FileChoice choice =
            Platform::seam().openFile(window(), QString(), dialogFilter(attachmentFilter()));
        // Cancelling the dialog is reported as error 32755. An empty path without cancellation
        // returns silently.
        if (choice.cancelled) {
            showError(kCancelled, QStringLiteral("选定“取消”"));
            return;
        }
        if (choice.path.isEmpty())
            return;
        QString fileName = choice.path;
        fileName.replace(QLatin1Char('\\'), QLatin1Char('/'));
        fileName = fileName.section(QLatin1Char('/'), -1);
        TpmePath();

        // Stored first, then shown: a row that failed to store never appears in the grid.
        const QString employee = Operator().EmployeeNo;
        const qint64 id = AttachmentStore().addFile(m_complaintShown(), m_config.typeWritten,
                                                    choice.path, employee, Platform::now());

        const int row = appendRow(id, fileName, m_config.typeWritten, employee);
        m_grid->setRow(row);
        // Scrolls only when the new row is off screen.
        if (!m_grid->isRowVisible(row))
            m_grid->setTopRow(row);
    } catch (const desk::DbError& e) {
        showError(e.number, e.description);
    }
}

void AttachmentPanel::OpenAttachment() {
    const int row = m_grid->row();
    // Only a header, or no selected data row: nothing to open.
    if (m_grid->rows() <= 1 || row < 1)
        return;
    try {
        const QString folder = TpmePath();
        if (folder.isEmpty()) {
            showError(kFileAccess, QStringLiteral("Temp"));
            return;
        }
        const QString target =
            folder + QLatin1Char('/') + plainFileName(m_grid->textMatrix(row, fileNameColumn()));
        QByteArray content;
        {
            // The inner scope lets the stored copy go as soon as its bytes are moved out.
            std::optional<QByteArray> stored =
                AttachmentStore().content(rowIdText(row), m_config.layout == Layout::Complainant);
            if (!stored) {
                // Deleted by another desk since the list was read.
                Platform::message(window(), QStringLiteral("资料文件“") +
                                                m_grid->textMatrix(row, fileNameColumn()) +
                                                QStringLiteral("”已不在数据库中（可能已被别人删除），"
                                                               "资料列表已刷新。"));
                refreshAfterVanished(row);
                return;
            }
            content = std::move(*stored);
        }
        QString error;
        if (!writeWholeFile(target, content, &error)) {
            showError(kFileAccess, error);
            return;
        }
        // The bytes are released before the desktop program is started.
        content.clear();
        Platform::seam().openWithDesktop(target);
    } catch (const desk::DbError& e) {
        showError(e.number, e.description);
    }
}

void AttachmentPanel::refreshAfterVanished(int row) {
    if (m_config.layout == Layout::Complainant) {
        资料列表();
        return;
    }
    // The investigation list is filled with the window's processing record; the row that
    // is gone leaves it as a delete would.
    removeGridRow(row);
}

void AttachmentPanel::removeGridRow(int row) {
    // Two rows means the header plus the last data row, so the grid goes back to the header alone.
    // Otherwise the later rows are renumbered: removing row 2 of 4 turns the old rows 3 and 4 into
    // 2 and 3. Delete is disabled because no row stays selected.
    if (m_grid->rows() == 2) {
        m_grid->setRows(1);
    } else {
        m_grid->removeRowAt(row);
        for (int r = row; r < m_grid->rows(); ++r)
            m_grid->setTextMatrix(r, 0, QString::number(r));
    }
    setDeleteEnabled(false);
}

void AttachmentPanel::删除资料() {
    const int row = m_grid->row();
    if (m_grid->rows() <= 1 || row < 1)
        return;
    try {
        // Without this rule the file is deleted at once with no question asked. With it, the last
        // column must equal the operator's employee number and the operator must confirm.
        if (m_config.onlyUploaderDeletes) {
            if (m_grid->textMatrix(row, m_grid->cols() - 1) != Operator().EmployeeNo) {
                Platform::message(window(), QStringLiteral("非您添加的资料，不能删除"));
                return;
            }
            if (!Platform::askYesNo(window(), QStringLiteral("确认要删除 ") +
                                                  m_grid->textMatrix(row, fileNameColumn()) +
                                                  QStringLiteral(" 这个资料文件？")))
                return;
        }
        // The store removes the file first; if it throws, the grid row stays in place.
        AttachmentStore().remove(rowIdText(row));
        removeGridRow(row);
    } catch (const desk::DbError& e) {
        showError(e.number, e.description);
    }
}

void AttachmentPanel::onGridClick(int row, int col) {
    if (m_grid->rows() <= 1 || row < 1)
        return;
    // Set before OpenAttachment, which works on the grid's current row.
    m_grid->setRow(row);
    if (m_config.clickEnablesDelete)
        setDeleteEnabled(true);
    if (col == browseColumn())
        OpenAttachment();
    if (row < m_grid->rows()) // the row may be gone: a file deleted meanwhile
        m_grid->selectRow(row);
}

// A double click opens from any column. An out-of-range row leaves the current row as it was, and
// OpenAttachment then works on that row.
void AttachmentPanel::onGridDoubleClick(int row, int) {
    if (row >= 1 && row < m_grid->rows())
        m_grid->setRow(row);
    OpenAttachment();
}

} // namespace attachments
