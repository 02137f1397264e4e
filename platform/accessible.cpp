// What assistive technology sees of the controls and what it may do with
// them. Qt's own interfaces would show our radio buttons as check boxes (they
// are not auto-exclusive: the dialog keeps the groups), toggle a check box
// without its click, and move a slider or pick a combo item without the
// notification a person's action raises. Here every action goes through the
// same path as a click or a choice.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <map>

#include "platform/controls_impl.h"

namespace platform::detail {

namespace {

const char* const kKindProperty = "vantorKind";

// Marks the interfaces made here.
struct Ours {
    virtual ~Ours() = default;
};

bool OursFor(Kind kind) {
    switch (kind) {
    case Kind::PushButton:
    case Kind::IconButton:
    case Kind::CheckBox:
    case Kind::RadioButton:
    case Kind::Slider:
    case Kind::ComboList:
    case Kind::ComboEdit:
        return true;
    default:
        return false;  // Qt's own interfaces tell the truth for the rest
    }
}

class ButtonAccessible : public QAccessibleWidget, public Ours {
public:
    ButtonAccessible(QAbstractButton* b, Kind kind) : QAccessibleWidget(b, RoleOf(b, kind)) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        auto* b = static_cast<QAbstractButton*>(widget());
        if (b->isCheckable()) {
            s.checkable = true;
            s.checked = b->isChecked();
        }
        if (auto* pb = qobject_cast<QPushButton*>(b); pb && pb->isDefault()) s.defaultButton = true;
        return s;
    }

    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled()) {
            names << pressAction();
            if (static_cast<QAbstractButton*>(widget())->isCheckable()) names << toggleAction();
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override {
        if (name == pressAction() || name == toggleAction()) {
            // click() does nothing on a disabled button, as a mouse would.
            static_cast<QAbstractButton*>(widget())->click();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    static QAccessible::Role RoleOf(QAbstractButton* b, Kind kind) {
        if (kind == Kind::RadioButton) return QAccessible::RadioButton;
        if (kind == Kind::CheckBox && !qobject_cast<QPushButton*>(b)) return QAccessible::CheckBox;
        return QAccessible::Button;  // a push-like check box is a toggle button: checkable
    }
};

// A slider set through its value is a completed move: it reports the release
// a drag would end with.
class SliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface, public Ours {
public:
    explicit SliderAccessible(DlgSlider* s) : QAccessibleWidget(s, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return QString::number(slider()->value());
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return slider()->value(); }
    QVariant maximumValue() const override { return slider()->maximum(); }
    QVariant minimumValue() const override { return slider()->minimum(); }
    QVariant minimumStepSize() const override { return slider()->singleStep(); }
    void setCurrentValue(const QVariant& value) override {
        DlgSlider* s = slider();
        if (!s->isEnabled()) return;
        s->setValue(value.toInt());
        s->NotifyReleased();
    }

private:
    DlgSlider* slider() const { return static_cast<DlgSlider*>(widget()); }
};

// One entry of a combo box's list; pressing it chooses it.
class ComboItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ComboItemAccessible(QComboBox* cb, int index) : cb_(cb), index_(index) {}

    bool isValid() const override { return cb_ && index_ < cb_->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return cb_ ? QAccessible::queryAccessibleInterface(cb_) : nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? cb_->itemText(index_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return QRect(); }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.selectable = true;
        s.selected = isValid() && cb_->currentIndex() == index_;
        s.disabled = !cb_ || !cb_->isEnabled();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override {
        return cb_ && cb_->isEnabled() ? QStringList{pressAction(), toggleAction()} : QStringList{};
    }
    void doAction(const QString& name) override {
        if ((name == pressAction() || name == toggleAction()) && isValid() && cb_->isEnabled()) {
            cb_->hidePopup();
            ChooseComboItem(cb_, index_);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QComboBox> cb_;
    int index_;
};

// The box and its entries (and the edit field of an editable one, last).
class ComboAccessible : public QAccessibleWidget, public Ours {
public:
    explicit ComboAccessible(QComboBox* cb) : QAccessibleWidget(cb, QAccessible::ComboBox) {}
    ~ComboAccessible() override {
        // The entries go with the box (unless the cache took them first, at exit).
        for (const auto& [index, id] : items_)
            if (QAccessible::accessibleInterface(id)) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return combo()->count() + (combo()->lineEdit() ? 1 : 0); }
    QAccessibleInterface* child(int index) const override {
        QComboBox* cb = combo();
        if (index < 0 || index >= childCount()) return nullptr;
        if (index == cb->count()) return QAccessible::queryAccessibleInterface(cb->lineEdit());
        auto it = items_.find(index);
        if (it == items_.end())
            it = items_.emplace(index, QAccessible::registerAccessibleInterface(new ComboItemAccessible(cb, index))).first;
        return QAccessible::accessibleInterface(it->second);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child) return i;
        return -1;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return combo()->currentText();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled()) names << showMenuAction() << pressAction();
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == showMenuAction() || name == pressAction()) {
            if (!widget()->isEnabled()) return;
            if (combo()->view()->isVisible()) combo()->hidePopup();
            else combo()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
    mutable std::map<int, QAccessible::Id> items_;
};

QAccessibleInterface* Factory(const QString& /*className*/, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    const QVariant k = object->property(kKindProperty);
    if (!k.isValid()) return nullptr;
    const Kind kind = static_cast<Kind>(k.toInt());
    switch (kind) {  // the kinds of OursFor
    case Kind::PushButton:
    case Kind::IconButton:
    case Kind::CheckBox:
    case Kind::RadioButton:
        if (auto* b = qobject_cast<QAbstractButton*>(object)) return new ButtonAccessible(b, kind);
        break;
    case Kind::Slider:
        if (auto* s = dynamic_cast<DlgSlider*>(object)) return new SliderAccessible(s);
        break;
    case Kind::ComboList:
    case Kind::ComboEdit:
        if (auto* cb = qobject_cast<QComboBox*>(object)) return new ComboAccessible(cb);
        break;
    default:
        break;
    }
    return nullptr;
}

}  // namespace

void MarkAccessible(QWidget* w, Kind kind) {
    static const bool installed = (QAccessible::installFactory(&Factory), true);
    (void)installed;
    if (!OursFor(kind)) return;
    w->setProperty(kKindProperty, static_cast<int>(kind));
    // With assistive technology listening, building the widget has made and
    // kept Qt's interface already; ours replaces it.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(w);
    if (made && !dynamic_cast<Ours*>(made)) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

}  // namespace platform::detail
