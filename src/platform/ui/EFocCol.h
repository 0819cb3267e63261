#pragma once
// TEvFocusColor: gives the focused edit-type control of any window a highlight colour and
// font, and gives the control that lost the focus its own colour and font back. One
// instance, on the main window, receives the program's focus changes (the last one created
// wins).
#include <QColor>
#include <QFont>
#include <QObject>
#include <QStringList>
#include <functional>

class QWidget;

namespace platform::ui {

// clMoneyGreen
inline const QColor clMoneyGreen{192, 220, 192};

enum TEvFocusControl : unsigned {
    fcEdit = 1u << 0, // line edits, spin boxes, date edits
    fcMemo = 1u << 1, // plain-text edits
    fcComboBox = 1u << 2,
    fcListBox = 1u << 3,  // list views in list mode
    fcRichEdit = 1u << 4, // rich-text edits
    fcTreeView = 1u << 5,
    fcListView = 1u << 6, // list views in icon mode
};
using TEvFocusControls = unsigned;

class TEvFocusColor : public QObject {
    Q_OBJECT
public:
    // The default font is a copy of the owner window's font.
    explicit TEvFocusColor(QWidget *owner);
    ~TEvFocusColor() override;

    bool ChangeColor() const { return m_changeColor; }
    void setChangeColor(bool value);
    bool ChangeFont() const { return m_changeFont; }
    void setChangeFont(bool value);
    const QColor &Color() const { return m_color; }
    void setColor(const QColor &value);
    const QFont &Font() const { return m_font; }
    void setFont(const QFont &value);
    TEvFocusControls Controls() const { return m_controls; }
    void setControls(TEvFocusControls value) { m_controls = value; }
    // Controls whose "tag" property equals SkipTag (when not 0) are left alone.
    int SkipTag() const { return m_skipTag; }
    void setSkipTag(int value) { m_skipTag = value; }
    // Class names of further controls to highlight, compared without regard to case.
    const QStringList &SpecialControls() const { return m_specialControls; }
    void setSpecialControls(const QStringList &value);

    // Called before a control is highlighted; setting change to false leaves it alone.
    using ChangeControlEvent = std::function<void(TEvFocusColor *sender, QWidget *control, bool &change)>;
    void setOnChangeControl(ChangeControlEvent event) { m_onChangeControl = std::move(event); }

    // Restores the highlighted control and highlights control when it qualifies.
    void ChangeFocus(QWidget *control);
    bool CanChangeProps(QWidget *control) const;

    // The control that is highlighted now, if any.
    static QWidget *highlighted();

private:
    void reapply();

    bool m_changeColor = true;
    bool m_changeFont = true;
    QColor m_color;
    QFont m_font;
    TEvFocusControls m_controls = fcEdit | fcMemo | fcComboBox | fcListBox | fcRichEdit;
    int m_skipTag = 0;
    QStringList m_specialControls;
    ChangeControlEvent m_onChangeControl;
};

} // namespace platform::ui
