#pragma once
// The address panel (Picture3): the complainant picked from the buildings, rooms and
// occupants of a management office. The window reads the register through the store and
// hands the panel what to show.

#include "controls/panelwidgets.h"
#include "reception/store/receptionstore.h"

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace reception {

class AddressPanel : public controls::FloatingPanel {
    Q_OBJECT
public:
    explicit AddressPanel(QWidget* parent);

    // The offices as "code name" items, the first one chosen (signals nothing).
    void setOffices(const QStringList& items);
    int officeCount() const;
    // The chosen office item; empty when none.
    QString officeItem() const;
    // The office item of a code (对应管理处); empty when there is no such office.
    QString officeOfCode(const QString& code) const;
    // Chooses the item shown as an office text, when the combo holds it.
    void chooseOffice(const QString& item);
    void setBuildings(const QVector<Building>& buildings);
    void addRooms(QTreeWidgetItem* building, const QVector<Room>& rooms);
    bool hasBuildings() const;
    void setTreeEnabled(bool on);

    static QString keyOf(const QTreeWidgetItem* node);

signals:
    void officeChosen();
    void nodeClicked(QTreeWidgetItem* node);

private:
    QComboBox* m_officeCombo = nullptr;          // Combo3
    QTreeWidget* m_tree = nullptr;               // TreeView1
    controls::PressLabel* m_closeIcon = nullptr; // Image1
};

} // namespace reception
