#pragma once
// The search panel (Picture5): the fields that narrow the list, and the category and
// channel drop-downs (Picture11, Picture6) with several choices each.

#include "controls/panelwidgets.h"
#include "reception/store/receptionstore.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace reception {

class SearchPanel : public controls::FloatingPanel {
    Q_OBJECT
public:
    explicit SearchPanel(QWidget* parent);

    // The names of the two drop-downs; every field back on "全部".
    void setChoices(const QStringList& categories, const QStringList& channels);
    // The panel's conditions into the filter.
    void narrow(ListFilter* filter) const;
    // The chosen categories and channels as the In lists of the search: 'a','b'.
    QString categoryFilterList() const { return inList(m_categories); }
    QString channelFilterList() const { return inList(m_channels); }

    void toggleCategoryDrop();  // Command14
    void toggleChannelDrop();   // Command16
    void confirmCategoryDrop(); // Command15
    void confirmChannelDrop();  // Command17
    // Hides the panel and its drop-downs.
    void close();

signals:
    void confirmed(); // Command18

private:
    controls::FloatingPanel* buildDropDown(const QString& objectName, QListWidget** list,
                                           const QString& listName, const QString& okName,
                                           QPushButton** ok);
    void toggleDropDown(QWidget* drop, QLineEdit* field);
    void confirmDropDown(QWidget* drop, QListWidget* list, QLineEdit* field, QStringList* chosen);

    QLineEdit* m_categoryBox = nullptr;                // Text4
    QLineEdit* m_channelBox = nullptr;                 // Text5
    QLineEdit* m_complainantBox = nullptr;             // Text6
    QLineEdit* m_telephoneBox = nullptr;               // Text7
    QLineEdit* m_addressBox = nullptr;                 // Text8
    QLineEdit* m_contentBox = nullptr;                 // Text9
    QLineEdit* m_receiverBox = nullptr;                // Text10
    QComboBox* m_statusCombo = nullptr;                // Combo1
    QComboBox* m_satisfactionCombo = nullptr;          // Combo6
    QPushButton* m_categoryDropButton = nullptr;       // Command14
    QPushButton* m_channelDropButton = nullptr;        // Command16
    controls::PressLabel* m_closeIcon = nullptr;       // Image3
    controls::FloatingPanel* m_categoryDrop = nullptr; // Picture11
    controls::FloatingPanel* m_channelDrop = nullptr;  // Picture6
    QListWidget* m_categoryList = nullptr;             // List1
    QListWidget* m_channelList = nullptr;              // List2
    QStringList m_categories;                          // CategoryFilterList, as names
    QStringList m_channels;                            // ChannelFilterList, as names
};

} // namespace reception
