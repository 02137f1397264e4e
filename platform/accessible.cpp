// What assistive technology sees of the controls and what it may do with
// them. Qt's own interfaces would show our radio buttons as check boxes (they
// are not auto-exclusive: the dialog keeps the groups), toggle a check box
// without its click, and move a slider or pick a combo item without the
// notification a person's action raises. Here every action goes through the
// same path as a click or a choice.
//
// Names follow Qt's conventions on Linux: a drop-down list is named by the
// entry it shows; an edit box and a slider are named by their caption, the
// static text in front of or above them in the template, which they also
// report as their label relation (the caption reports the reverse).
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QValidator>

#include <map>

#include "platform/controls_impl.h"

namespace platform::detail {

namespace {

const char* const kKindProperty = "vantorKind";
const char* const kCaptionProperty = "vantorCaption";    // on a control: the QLabel that captions it
const char* const kGroupProperty = "vantorGroup";        // and the titled group box it sits in
const char* const kWindowRoleProperty = "vantorWindowRole";

// Marks the interfaces made here.
struct Ours {
    virtual ~Ours() = default;
};

using Relations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

bool OursFor(Kind kind) {
    switch (kind) {
    case Kind::PushButton:
    case Kind::IconButton:
    case Kind::CheckBox:
    case Kind::RadioButton:
    case Kind::Slider:
    case Kind::ComboList:
    case Kind::ComboEdit:
    case Kind::Static:
    case Kind::GroupBox:
    case Kind::Edit:
        return true;
    default:
        return false;  // Qt's own interfaces tell the truth for the rest
    }
}

// Held weakly: while a dialog's window goes, its controls go one by one.
QWidget* Linked(const QObject* o, const char* property) { return o->property(property).value<QPointer<QWidget>>(); }
void Link(QWidget* from, const char* property, QWidget* to) { from->setProperty(property, QVariant::fromValue(QPointer<QWidget>(to))); }
QLabel* CaptionOf(const QWidget* w) { return qobject_cast<QLabel*>(Linked(w, kCaptionProperty)); }
QGroupBox* GroupOf(const QWidget* w) { return qobject_cast<QGroupBox*>(Linked(w, kGroupProperty)); }

// A control's caption, and the group box around it as Qt adds a parent
// group box, as its label relations.
Relations WithCaption(const QWidget* w, QAccessible::Relation match, Relations rels) {
    if (!(match & QAccessible::Label)) return rels;
    for (QWidget* label : {static_cast<QWidget*>(CaptionOf(w)), static_cast<QWidget*>(GroupOf(w))}) {
        QAccessibleInterface* iface = label ? QAccessible::queryAccessibleInterface(label) : nullptr;
        bool listed = false;  // Qt finds a buddy label by itself
        for (const auto& r : rels) listed = listed || (r.first == iface && r.second == QAccessible::Label);
        if (iface && !listed) rels.append({iface, QAccessible::Label});
    }
    return rels;
}
// The caption's name; without one, the group box's. Each is named by its
// text without the mnemonic, as Qt names a control by its buddy or group box.
QString CaptionText(const QWidget* w) {
    if (QLabel* label = CaptionOf(w)) return label->accessibleName();
    if (QGroupBox* g = GroupOf(w)) return g->accessibleName();
    return QString();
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

    // As Qt's own buttons name them: a checkable one toggles, the others
    // press. Either name clicks.
    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled())
            names << (static_cast<QAbstractButton*>(widget())->isCheckable() ? toggleAction() : pressAction());
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override {
        if (name == pressAction() || name == toggleAction()) {
            // The click runs from the event loop, so that a handler that
            // opens a modal dialog does not hold the reader until it closes.
            // click() does nothing on a button disabled by then, as a mouse would.
            auto* b = static_cast<QAbstractButton*>(widget());
            if (b->isEnabled()) QTimer::singleShot(0, b, [b] { b->click(); });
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
// a drag would end with, once the reader has its answer. Its value is the one
// the page shows, which for a level slider runs against the position.
class SliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface, public Ours {
public:
    explicit SliderAccessible(DlgSlider* s) : QAccessibleWidget(s, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return QString::number(Shown(slider()->value()));
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return CaptionText(widget());
        return QAccessibleWidget::text(t);
    }
    Relations relations(QAccessible::Relation match) const override {
        return WithCaption(widget(), match, QAccessibleWidget::relations(match));
    }

    QVariant currentValue() const override { return Shown(slider()->value()); }
    QVariant maximumValue() const override { return slider()->maximum(); }
    QVariant minimumValue() const override { return slider()->minimum(); }
    QVariant minimumStepSize() const override { return slider()->singleStep(); }
    void setCurrentValue(const QVariant& value) override {
        DlgSlider* s = slider();
        if (!s->isEnabled()) return;
        s->setValue(Shown(value.toInt()));  // the mapping is its own inverse
        // The release comes from the event loop, as a press does: a handler
        // that opens a modal box does not hold the reader. The move has
        // happened, so the page hears of it even if the slider is disabled
        // by then.
        QTimer::singleShot(0, s, [s] { s->NotifyReleased(); });
    }

private:
    DlgSlider* slider() const { return static_cast<DlgSlider*>(widget()); }
    int Shown(int v) const {
        const DlgSlider* s = slider();
        return s->showsInverted ? s->minimum() + s->maximum() - v : v;
    }
};

// A drop-down list is laid out as Qt lays out its own: the box holds its list
// (and the edit field of an editable one, after it), the list its entries.
bool Open(const QComboBox* cb) { return cb && cb->view()->isVisible(); }

// Drops the interfaces a part made for its children (unless the cache took
// them first, at exit).
void DropAll(const std::map<int, QAccessible::Id>& made) {
    for (const auto& [index, id] : made)
        if (QAccessible::accessibleInterface(id)) QAccessible::deleteAccessibleInterface(id);
}

// Ours have no object, so the cache keeps them by id; a part asks for each
// once and keeps it.
template <class Make>
QAccessibleInterface* Kept(std::map<int, QAccessible::Id>& made, int index, Make make) {
    auto it = made.find(index);
    if (it == made.end()) it = made.emplace(index, QAccessible::registerAccessibleInterface(make())).first;
    return QAccessible::accessibleInterface(it->second);
}

// The part of a drop-down list that is no widget of its own.
class ComboPartAccessible : public QAccessibleInterface {
public:
    explicit ComboPartAccessible(QComboBox* cb) : cb_(cb) {}

    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    QPointer<QComboBox> cb_;
};

// One entry of the list; pressing it chooses it. While the list is open it is
// where the list shows it.
class ComboItemAccessible : public ComboPartAccessible, public QAccessibleActionInterface {
public:
    ComboItemAccessible(QComboBox* cb, int index) : ComboPartAccessible(cb), index_(index) {}

    bool isValid() const override { return cb_ && index_ < cb_->count(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        QAccessibleInterface* box = cb_ ? QAccessible::queryAccessibleInterface(cb_) : nullptr;
        return box ? box->child(0) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? cb_->itemText(index_) : QString();
    }
    QRect rect() const override {
        if (!isValid() || !Open(cb_)) return QRect();
        QAbstractItemView* view = cb_->view();
        // What of it the list shows: a row may reach past the list's edge.
        const QRect r = view->visualRect(view->model()->index(index_, cb_->modelColumn(), view->rootIndex()))
                            .intersected(view->viewport()->rect());
        if (r.isEmpty()) return QRect();
        return QRect(view->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.selectable = true;
        s.selected = isValid() && cb_->currentIndex() == index_;
        s.disabled = !cb_ || !cb_->isEnabled();
        s.invisible = !Open(cb_);
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override {
        return cb_ && cb_->isEnabled() ? QStringList{pressAction(), toggleAction()} : QStringList{};
    }
    void doAction(const QString& name) override {
        if ((name != pressAction() && name != toggleAction()) || !isValid() || !cb_->isEnabled()) return;
        cb_->hidePopup();
        // The choice runs from the event loop, as a press does: a handler
        // that opens a modal box does not hold the reader until it closes.
        // By then the box may have been disabled or emptied.
        QComboBox* cb = cb_;
        const int index = index_;
        QTimer::singleShot(0, cb, [cb, index] {
            if (cb->isEnabled() && index < cb->count()) ChooseComboItem(cb, index);
        });
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    int index_;
};

// The list of entries; it shows while the box is open.
class ComboListAccessible : public ComboPartAccessible {
public:
    explicit ComboListAccessible(QComboBox* cb) : ComboPartAccessible(cb) {}
    ~ComboListAccessible() override { DropAll(items_); }

    bool isValid() const override { return cb_; }
    QAccessibleInterface* parent() const override { return cb_ ? QAccessible::queryAccessibleInterface(cb_) : nullptr; }
    int childCount() const override { return cb_ ? cb_->count() : 0; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        QComboBox* cb = cb_;
        return Kept(items_, index, [cb, index] { return new ComboItemAccessible(cb, index); });
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const auto& [index, id] : items_)
            if (QAccessible::accessibleInterface(id) == child) return index < childCount() ? index : -1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        if (!Open(cb_)) return nullptr;
        for (int i = 0; i < childCount(); ++i)
            if (child(i)->rect().contains(x, y)) return child(i);
        return nullptr;
    }
    QString text(QAccessible::Text) const override { return QString(); }
    QRect rect() const override {
        if (!Open(cb_)) return QRect();
        const QWidget* view = cb_->view();
        return QRect(view->mapToGlobal(QPoint(0, 0)), view->size());
    }
    QAccessible::Role role() const override { return QAccessible::List; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.disabled = !cb_ || !cb_->isEnabled();
        s.invisible = !Open(cb_);
        return s;
    }

private:
    mutable std::map<int, QAccessible::Id> items_;
};

class ComboAccessible : public QAccessibleWidget, public Ours {
public:
    explicit ComboAccessible(QComboBox* cb) : QAccessibleWidget(cb, QAccessible::ComboBox) {}
    ~ComboAccessible() override { DropAll(list_); }

    int childCount() const override { return combo()->lineEdit() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        QComboBox* cb = combo();
        if (index == 1 && cb->lineEdit()) return QAccessible::queryAccessibleInterface(cb->lineEdit());
        if (index != 0) return nullptr;
        return Kept(list_, 0, [cb] { return new ComboListAccessible(cb); });
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child) return i;
        return -1;
    }
    QString text(QAccessible::Text t) const override {
        // The entry it shows is its name too; its caption is its label.
        if (t == QAccessible::Value || t == QAccessible::Name) return combo()->currentText();
        return QAccessibleWidget::text(t);
    }
    Relations relations(QAccessible::Relation match) const override {
        return WithCaption(widget(), match, QAccessibleWidget::relations(match));
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = Open(combo());
        return s;
    }
    // Both open or close the list, as on Qt's own.
    QStringList actionNames() const override {
        return widget()->isEnabled() ? QStringList{showMenuAction(), pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override {
        if (name == showMenuAction() || name == pressAction()) {
            if (!widget()->isEnabled()) return;
            if (Open(combo())) combo()->hidePopup();
            else combo()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
    mutable std::map<int, QAccessible::Id> list_;  // the one list, at 0
};

// A single-line edit box: named by its caption, its text is its value. An
// edit made through it reaches the dialog as typing does.
class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface,
                           public Ours {
public:
    explicit LineEditAccessible(QLineEdit* e) : QAccessibleWidget(e, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return edit()->text();
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return CaptionText(widget());
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value) Edit(text);
        else QAccessibleWidget::setText(t, text);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = edit()->isReadOnly();
        s.editable = !s.readOnly;
        s.selectableText = true;
        return s;
    }
    Relations relations(QAccessible::Relation match) const override {
        return WithCaption(widget(), match, QAccessibleWidget::relations(match));
    }

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !edit()->hasSelectedText()) return;
        *startOffset = edit()->selectionStart();
        *endOffset = *startOffset + edit()->selectedText().size();
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0) edit()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override {
        if (startOffset > endOffset) return QString();
        return edit()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return edit()->text().size(); }
    QRect characterRect(int offset) const override {
        QLineEdit* e = edit();
        const QString shown = e->displayText();
        if (offset < 0 || offset >= shown.size()) return QRect();
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.rect = e->rect();
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        const QMargins m = e->textMargins();
        const QRect area = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(m);
        const QFontMetrics fm = e->fontMetrics();
        const int width = fm.horizontalAdvance(shown);
        int x = area.left() + 2;  // the line edit's own inner margin
        if (e->alignment() & Qt::AlignRight) x = area.right() - 2 - width;
        else if (e->alignment() & Qt::AlignHCenter) x = area.center().x() - width / 2;
        x += fm.horizontalAdvance(shown.left(offset));
        const QRect r(x, area.center().y() - fm.height() / 2, fm.horizontalAdvance(shown.at(offset)), fm.height());
        return QRect(e->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int /*endIndex*/) override { edit()->setCursorPosition(startIndex); }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return QString();
    }

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override {
        const QString t = edit()->text();
        if (startOffset < 0 || startOffset > endOffset || endOffset > t.size()) return;
        Edit(t.left(startOffset) + t.mid(endOffset));
    }
    void insertText(int offset, const QString& text) override {
        const QString t = edit()->text();
        if (offset < 0 || offset > t.size()) return;
        Edit(t.left(offset) + text + t.mid(offset));
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        const QString t = edit()->text();
        if (startOffset < 0 || startOffset > endOffset || endOffset > t.size()) return;
        Edit(t.left(startOffset) + text + t.mid(endOffset));
    }

private:
    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
    // As typing would: refused on a read-only or disabled box and where the
    // box's validator refuses it, then reported as an edit.
    void Edit(QString next) {
        QLineEdit* e = edit();
        if (e->isReadOnly() || !e->isEnabled()) return;
        int pos = 0;
        if (const QValidator* v = e->validator(); v && v->validate(next, pos) == QValidator::Invalid) return;
        e->setText(next);
        emit e->textEdited(e->text());
    }
};

// A static text or a group box's frame; the controls it captions name it as
// their label. Our group boxes frame their controls without being their
// parent, so Qt would not find them.
class CaptionAccessible : public QAccessibleWidget, public Ours {
public:
    CaptionAccessible(QWidget* w, QAccessible::Role role, const char* property)
        : QAccessibleWidget(w, role), property_(property) {}

    Relations relations(QAccessible::Relation match) const override {
        Relations rels = QAccessibleWidget::relations(match);
        if (!(match & QAccessible::Labelled) || !widget()->parentWidget()) return rels;
        for (QObject* o : widget()->parentWidget()->children()) {
            if (Linked(o, property_) != widget()) continue;
            if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(o))
                rels.append({iface, QAccessible::Labelled});
        }
        return rels;
    }

private:
    const char* property_;
};

// A link: pressed through the reader as Enter presses it, from the event
// loop, so that what it opens does not hold the reader.
class LinkAccessible : public CaptionAccessible {
public:
    explicit LinkAccessible(DlgLabel* l) : CaptionAccessible(l, QAccessible::Link, kCaptionProperty) {}

    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled()) names << pressAction();
        return names + CaptionAccessible::actionNames();
    }
    void doAction(const QString& name) override {
        if (name != pressAction()) return CaptionAccessible::doAction(name);
        auto* l = static_cast<DlgLabel*>(widget());
        QTimer::singleShot(0, l, [l] { l->onActivated(); });
    }
};

// The window of a dialog: the application's frame or a dialog over it.
class WindowAccessible : public QAccessibleWidget, public Ours {
public:
    WindowAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}
};

QAccessibleInterface* Factory(const QString& /*className*/, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (const QVariant r = object->property(kWindowRoleProperty); r.isValid())
        return new WindowAccessible(widget, static_cast<QAccessible::Role>(r.toInt()));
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
    case Kind::Edit:
        if (auto* e = qobject_cast<QLineEdit*>(object)) return new LineEditAccessible(e);
        break;  // a multi-line box keeps Qt's interface
    case Kind::Static:
        if (auto* l = dynamic_cast<DlgLabel*>(object); l && l->onActivated) return new LinkAccessible(l);
        if (qobject_cast<QLabel*>(object)) return new CaptionAccessible(widget, QAccessible::StaticText, kCaptionProperty);
        break;
    case Kind::GroupBox:
        if (qobject_cast<QGroupBox*>(object)) return new CaptionAccessible(widget, QAccessible::Grouping, kGroupProperty);
        break;
    default:
        break;
    }
    return nullptr;
}

void InstallFactory() {
    static const bool installed = (QAccessible::installFactory(&Factory), true);
    (void)installed;
}

// With assistive technology listening, building the widget has made and
// kept Qt's interface already; ours replaces it.
void DropQtInterface(QWidget* w) {
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(w);
    if (made && !dynamic_cast<Ours*>(made)) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

// ---- captions ----------------------------------------------------------

constexpr int kSlack = 2;             // dialog units a caption may reach into its control

struct Box {
    int left, top, right, bottom;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    int CenterX() const { return (left + right) / 2; }
    int CenterY() const { return (top + bottom) / 2; }
    bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

Box BoxOf(const ControlTemplate& t) {
    const bool combo = t.kind == Kind::ComboList || t.kind == Kind::ComboEdit;
    return Box{t.x, t.y, t.x + t.cx, t.y + (combo ? std::min(t.cy, kComboFieldUnits) : t.cy)};
}

bool Captioned(Kind k) { return k == Kind::Edit || k == Kind::ComboList || k == Kind::ComboEdit || k == Kind::Slider; }

bool MayCaption(const ControlTemplate& t) {
    return t.kind == Kind::Static && t.text && *t.text && !(t.style & style::kHidden);
}

// The innermost group box that holds the box's centre (-1: none).
int GroupAround(std::span<const ControlTemplate> cs, const Box& b) {
    int best = -1, bestArea = 0;
    for (std::size_t i = 0; i < cs.size(); ++i) {
        if (cs[i].kind != Kind::GroupBox) continue;
        const Box g = BoxOf(cs[i]);
        const int area = g.Width() * g.Height();
        if (g.Holds(b.CenterX(), b.CenterY()) && (best < 0 || area < bestArea)) best = static_cast<int>(i), bestArea = area;
    }
    return best;
}

}  // namespace

std::vector<int> FindCaptions(std::span<const ControlTemplate> cs) {
    const int n = static_cast<int>(cs.size());
    std::vector<Box> box(n);
    std::vector<int> group(n);
    for (int i = 0; i < n; ++i) box[i] = BoxOf(cs[i]);
    for (int i = 0; i < n; ++i) group[i] = GroupAround(cs, box[i]);

    std::vector<int> caption(n, -1);
    std::vector<bool> rowCaption(n, false);
    // In front: the nearest static to the left whose row meets the control's.
    for (int i = 0; i < n; ++i) {
        if (!Captioned(cs[i].kind)) continue;
        int best = -1, bestGap = 0;
        for (int s = 0; s < n; ++s) {
            if (!MayCaption(cs[s]) || group[s] != group[i]) continue;
            const Box& c = box[i];
            const Box& l = box[s];
            const bool sameRow = (l.CenterY() >= c.top && l.CenterY() < c.bottom) ||
                                 (c.CenterY() >= l.top && c.CenterY() < l.bottom);
            const int gap = c.left - l.right;
            if (!sameRow || gap < -kSlack) continue;
            if (best < 0 || gap < bestGap) best = s, bestGap = gap;
        }
        if (best >= 0) caption[i] = best, rowCaption[best] = true;
    }
    // Else above: the nearest column heading (a static that is no row's
    // caption) over at least half of the narrower of the two.
    for (int i = 0; i < n; ++i) {
        if (!Captioned(cs[i].kind) || caption[i] >= 0) continue;
        int best = -1, bestGap = 0, bestOverlap = 0;
        for (int s = 0; s < n; ++s) {
            if (!MayCaption(cs[s]) || rowCaption[s] || group[s] != group[i]) continue;
            const Box& c = box[i];
            const Box& h = box[s];
            const int gap = c.top - h.bottom;
            const int overlap = std::min(c.right, h.right) - std::max(c.left, h.left);
            if (gap < -kSlack || 2 * overlap < std::min(c.Width(), h.Width())) continue;
            if (best < 0 || gap < bestGap || (gap == bestGap && overlap > bestOverlap))
                best = s, bestGap = gap, bestOverlap = overlap;
        }
        caption[i] = best;
    }
    return caption;
}

void MarkAccessible(QWidget* w, Kind kind) {
    InstallFactory();
    if (!OursFor(kind)) return;
    w->setProperty(kKindProperty, static_cast<int>(kind));
    DropQtInterface(w);
}

void MarkAccessibleWindow(QWidget* w, bool topLevel) {
    InstallFactory();
    if (!topLevel) return;  // a page is a pane of its owner, as Qt shows it
    // The first window is the application's frame; the others open over it.
    bool over = false;
    for (QWidget* other : QApplication::topLevelWidgets())
        over = over || (other != w && other->isVisible() && other->property(kWindowRoleProperty).isValid());
    w->setProperty(kWindowRoleProperty, static_cast<int>(over ? QAccessible::Dialog : QAccessible::Window));
    DropQtInterface(w);
}

void LinkCaptions(Dialog::Impl* d) {
    const std::span<const ControlTemplate> cs = d->tpl->controls;
    const std::vector<int> caption = FindCaptions(cs);
    for (std::size_t i = 0; i < caption.size() && i < d->ctl.size(); ++i) {
        QWidget* control = d->ctl[i].w;
        if (!control || !Captioned(cs[i].kind)) continue;
        const int group = GroupAround(cs, BoxOf(cs[i]));
        if (group >= 0 && cs[group].text && *cs[group].text && d->ctl[group].w)
            Link(control, kGroupProperty, d->ctl[group].w);
        if (caption[i] < 0 || !d->ctl[caption[i]].w) continue;
        Link(control, kCaptionProperty, d->ctl[caption[i]].w);
        // A multi-line box keeps Qt's interface, which finds its label as a buddy.
        auto* label = qobject_cast<QLabel*>(d->ctl[caption[i]].w.data());
        if (d->ctl[i].t->kind == Kind::Edit && !qobject_cast<QLineEdit*>(control) && label && !label->buddy())
            label->setBuddy(control);
    }
}

}  // namespace platform::detail
