#pragma once
// The entry panel (Picture1): one complaint as the clerk types it, or as the list row of a
// stored one shows it, with its attachment grid. It owns its widgets, turns them into a
// ComplaintDraft and back, and tells the window about its buttons.

#include "controls/panelwidgets.h"
#include "reception/store/receptionstore.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace controls {
class FlexGrid;
}

namespace reception {

// The cells of a list row the panel shows.
struct ListedComplaint {
    QString number;
    QString time;
    QString complainant;
    QString address;
    QString telephone;
    QString content;
    QString office;
    QString category;
    QString channel;
    QString receiver;
    QString ownerId;
    QString origin;    // the origin note, empty for the desk's own complaints
    bool open = false; // not accepted yet: may be written back, voided and given files
};

class EntryPanel : public controls::FloatingPanel {
    Q_OBJECT
public:
    explicit EntryPanel(QWidget* parent);

    void setCategories(const QStringList& items);
    void setChannels(const QStringList& items);
    // The receivers, the operator's own name chosen when it is one of them.
    void setReceivers(const QStringList& names, const QString& operatorName);

    // Empties the fields for a new complaint at `now`; the complainant field gets the focus.
    void clearForNew(const QDateTime& now);
    void focusComplainant();
    // A stored complaint. A category or channel the combo does not hold is shown as the
    // stored text with no item chosen; it is then written back as stored.
    void showListed(const ListedComplaint& complaint);

    QString number() const;
    QString timeText() const;
    void setTimeText(const QString& text);
    QString complainant() const;
    QString content() const;
    QString officeItem() const;
    // The item names chosen; none while no item is chosen.
    std::optional<QString> category() const;
    std::optional<QString> channel() const;
    QString receiver() const;
    QString ownerId() const { return m_ownerId; }
    void setOwnerId(const QString& id) { m_ownerId = id; }
    // The occupant picked in the address panel.
    void takeOccupant(const Occupant& occupant, const QString& officeItem);

    // The draft of the fields as they stand, with the checked time and office code.
    ComplaintDraft draft(const QDateTime& time, const QString& officeCode) const;

    void setFilesEnabled(bool add, bool remove);
    void setWritable(bool on); // "确定" and "投诉作废"

    controls::FlexGrid* filesGrid() const { return m_filesGrid; }
    QPushButton* addFileButton() const { return m_addFileButton; }
    QPushButton* deleteFileButton() const { return m_deleteFileButton; }
    QPushButton* okButton() const { return m_okButton; }

signals:
    void okClicked();
    void voidClicked();
    void chooseTimeClicked();
    void ownerClicked();

private:
    QLineEdit* m_numberBox = nullptr;            // Text1(5)
    QLineEdit* m_timeBox = nullptr;              // Text1(0)
    QLineEdit* m_complainantBox = nullptr;       // Text1(1)
    QLineEdit* m_addressBox = nullptr;           // Text1(2)
    QLineEdit* m_telephoneBox = nullptr;         // Text1(3)
    QPlainTextEdit* m_contentBox = nullptr;      // Text1(4)
    QLineEdit* m_officeBox = nullptr;            // Text1(6)
    QComboBox* m_categoryCombo = nullptr;        // Combo4
    QComboBox* m_channelCombo = nullptr;         // Combo5
    QComboBox* m_receiverCombo = nullptr;        // Combo2
    QPushButton* m_chooseTimeButton = nullptr;   // Command9
    QPushButton* m_ownerButton = nullptr;        // Command1
    QPushButton* m_addFileButton = nullptr;      // Command10(0)
    QPushButton* m_deleteFileButton = nullptr;   // Command10(1)
    QPushButton* m_voidButton = nullptr;         // Command13
    QPushButton* m_okButton = nullptr;           // Command4
    controls::FlexGrid* m_filesGrid = nullptr;   // MSFlexGrid2
    QLabel* m_originLabel = nullptr;             // Label1(18)
    controls::PressLabel* m_closeIcon = nullptr; // Image2
    QString m_ownerId;
};

} // namespace reception
