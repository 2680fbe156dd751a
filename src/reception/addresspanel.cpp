/*
 * Shows an office combo and a one-column tree of buildings with their rooms, which the window
 * fills through setOffices(), setBuildings() and addRooms(). Each tree node stores its key under
 * KeyRole, and keyOf() reads it back when the window handles nodeClicked. Choosing an office emits
 * officeChosen, except while setOffices() refills the combo; the close icon only hides the panel.
 */
#include "reception/addresspanel.h"

#include "controls/twips.h"
#include "reception/store/receptionrules.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

using controls::PressLabel;

namespace reception {

namespace {
// The role under which every building and room node keeps its key, in column 0.
constexpr int KeyRole = Qt::UserRole;
}

AddressPanel::AddressPanel(QWidget* parent) : FloatingPanel(parent) {
    setObjectName(QStringLiteral("Picture3"));
    resize(controls::twipsToPixelsX(5400), controls::twipsToPixelsY(6600));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 8);
    outer->setSpacing(4);
    m_closeIcon = PressLabel::closeIcon(this, QStringLiteral("Image1"));
    outer->addWidget(controls::titleStrip(QStringLiteral("选择业户"), m_closeIcon, this));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 0, 10, 0);
    body->setSpacing(4);
    body->addWidget(new QLabel(QStringLiteral("管理项目"), this));
    m_officeCombo = new QComboBox(this);
    m_officeCombo->setObjectName(QStringLiteral("Combo3"));
    body->addWidget(m_officeCombo);
    body->addWidget(new QLabel(QStringLiteral("业户列表"), this));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setRootIsDecorated(true);
    body->addWidget(m_tree, 1);
    outer->addLayout(body, 1);

    connect(m_closeIcon, &PressLabel::clicked, this, &QWidget::hide);
    // Index -1, as after a clear, emits nothing.
    connect(m_officeCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            emit officeChosen();
    });
    connect(m_tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node, int) { emit nodeClicked(node); });
}

void AddressPanel::setOffices(const QStringList& items) {
    // Blocks the combo's signals until the function returns, so clearing, refilling and choosing
    // item 0 emit no officeChosen.
    const QSignalBlocker quiet(m_officeCombo);
    m_officeCombo->clear();
    m_officeCombo->addItems(items);
    m_officeCombo->setCurrentIndex(items.isEmpty() ? -1 : 0);
}

int AddressPanel::officeCount() const {
    return m_officeCombo->count();
}

QString AddressPanel::officeItem() const {
    return m_officeCombo->currentIndex() < 0 ? QString() : m_officeCombo->currentText();
}

QString AddressPanel::officeOfCode(const QString& code) const {
    for (int i = 0; i < m_officeCombo->count(); ++i) {
        const QString item = m_officeCombo->itemText(i);
        QString itemCodeText;
        // Items whose code cannot be read are skipped; the first item with a matching code wins.
        if (itemCode(item, &itemCodeText) && itemCodeText == code)
            return item;
    }
    return QString();
}

void AddressPanel::chooseOffice(const QString& item) {
    if (item.isEmpty())
        return;
    // Exact match only; an item that is not listed leaves the choice unchanged. Signals are not
    // blocked here, so a change of index emits officeChosen.
    const int at = m_officeCombo->findText(item, Qt::MatchExactly);
    if (at >= 0)
        m_officeCombo->setCurrentIndex(at);
}

void AddressPanel::setBuildings(const QVector<Building>& buildings) {
    // Removes the previous buildings together with any rooms added under them.
    m_tree->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_DirIcon);
    for (const Building& b : buildings) {
        auto* node = new QTreeWidgetItem(m_tree);
        node->setText(0, b.text);
        node->setData(0, KeyRole, b.key);
        node->setIcon(0, icon);
    }
}

void AddressPanel::addRooms(QTreeWidgetItem* building, const QVector<Room>& rooms) {
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    // Rooms are appended after any children the building already has.
    for (const Room& room : rooms) {
        auto* child = new QTreeWidgetItem(building);
        child->setText(0, room.text);
        child->setData(0, KeyRole, room.key);
        child->setIcon(0, icon);
    }
    building->setExpanded(true);
}

bool AddressPanel::hasBuildings() const {
    return m_tree->topLevelItemCount() > 0;
}

void AddressPanel::setTreeEnabled(bool on) {
    m_tree->setEnabled(on);
}

QString AddressPanel::keyOf(const QTreeWidgetItem* node) {
    // A null node gives an empty key.
    return node ? node->data(0, KeyRole).toString() : QString();
}

} // namespace reception
