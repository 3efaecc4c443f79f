// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "ui/accessible_names.h"

#include "ui/tick_list_accessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QHash>
#include <QPointer>
#include <QTabBar>

namespace quillet {
namespace {

// Marks the widgets that get the interfaces below; every other combo box and tab bar keeps
// Qt's own.
constexpr char kStableNameProperty[] = "quilletStableAccessibleName";
// Marks the check-box lists that get TickListAccessible.
constexpr char kTickListProperty[] = "quilletTickListAccessible";

bool isMarked(QObject* object)
{
    return object && object->property(kStableNameProperty).toBool();
}

bool isTickList(QObject* object)
{
    return object && object->property(kTickListProperty).toBool() && qobject_cast<QAbstractItemView*>(object);
}

// Set while Qt makes its own interface for a check-box list, which ours then keeps.
bool makingQtListInterface = false;

/// The chooser: named by its accessible name, valued by its current text. Its one child is the
/// list that pops up, as in Qt's own interface.
class StableComboAccessible : public QAccessibleWidget {
  public:
    explicit StableComboAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return combo()->currentText();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return combo()->view() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && combo()->view() ? QAccessible::queryAccessibleInterface(combo()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && combo()->view() && child->object() == combo()->view() ? 0 : -1;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = combo()->view() && combo()->view()->isVisible();
        return s;
    }
    QStringList actionNames() const override
    {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& actionName) override
    {
        if (actionName == showMenuAction() || actionName == pressAction()) {
            if (combo()->view() && combo()->view()->isVisible())
                combo()->hidePopup();
            else
                combo()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

  private:
    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
};

/// One tab of the strip, a child without an object of its own.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    TabAccessible(QTabBar* tabs, int index) : m_tabs(tabs), m_index(index) {}

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    bool isValid() const override { return validTabs() != nullptr; }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_tabs.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (const QTabBar* bar = validTabs(); bar && t == QAccessible::Name)
            return withoutMnemonic(bar->tabText(m_index));
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        const QTabBar* bar = validTabs();
        if (!bar)
            return {};
        const QRect r = bar->tabRect(m_index);
        return QRect(bar->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        const QTabBar* bar = validTabs();
        if (!bar) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.selected = bar->currentIndex() == m_index;
        s.disabled = !bar->isEnabled() || !bar->isTabEnabled(m_index);
        s.invisible = !bar->isVisible() || !bar->isTabVisible(m_index);
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& actionName) override
    {
        if (QTabBar* bar = validTabs(); bar && actionName == pressAction() && bar->isEnabled())
            bar->setCurrentIndex(m_index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int index() const { return m_index; }
    const QTabBar* tabs() const { return m_tabs.data(); }

  private:
    // The strip once, or null when it is gone or has lost this tab. Each use of the QPointer
    // reads it again, so a member function takes it once and works on that one pointer.
    QTabBar* validTabs() const
    {
        QTabBar* bar = m_tabs.data();
        return bar && m_index < bar->count() ? bar : nullptr;
    }

    QPointer<QTabBar> m_tabs;
    int m_index;
};

/// The type strip: named by its accessible name, valued by the selected tab, the tabs as children.
class StableTabBarAccessible : public QAccessibleWidget {
  public:
    explicit StableTabBarAccessible(QTabBar* tabs) : QAccessibleWidget(tabs, QAccessible::PageTabList) {}
    ~StableTabBarAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return withoutMnemonic(tabs()->tabText(tabs()->currentIndex()));
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return tabs()->count(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= tabs()->count())
            return nullptr;
        if (const auto found = m_children.constFind(index); found != m_children.cend())
            return QAccessible::accessibleInterface(*found);
        auto* tab = new TabAccessible(tabs(), index);
        m_children.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child || child->role() != QAccessible::PageTab || child->object())
            return -1;
        const auto* tab = static_cast<const TabAccessible*>(child);
        return tab->tabs() == tabs() ? tab->index() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* tab = child(i); tab && tab->rect().contains(x, y))
                return tab;
        return nullptr;
    }

  private:
    QTabBar* tabs() const { return static_cast<QTabBar*>(widget()); }
    mutable QHash<int, QAccessible::Id> m_children;
};

QAccessibleInterface* stableNameFactory(const QString& className, QObject* object)
{
    if (isTickList(object)) {
        if (makingQtListInterface)
            return nullptr;  // Qt's factory, asked next, makes its own
        // Qt's interface for the view, made by Qt's factory and registered as usual; ours answers
        // for the view from now on and keeps Qt's inside it.
        makingQtListInterface = true;
        QAccessibleInterface* qtOwn = QAccessible::queryAccessibleInterface(object);
        makingQtListInterface = false;
        return qtOwn ? new TickListAccessible(qtOwn) : nullptr;
    }
    if (!isMarked(object))
        return nullptr;
    if (className == QLatin1String("QComboBox"))
        return new StableComboAccessible(static_cast<QComboBox*>(object));
    if (className == QLatin1String("QTabBar"))
        return new StableTabBarAccessible(static_cast<QTabBar*>(object));
    return nullptr;
}

void markWith(QWidget& widget, const char* property)
{
    // The factory list is the accessibility framework's own, kept for the process: ours goes on
    // it once and answers only for marked widgets.
    static const bool installed = [] {
        QAccessible::installFactory(stableNameFactory);
        return true;
    }();
    Q_UNUSED(installed);
    widget.setProperty(property, true);
    // With a screen reader running, Qt may have made its own interface for the widget as soon
    // as it existed; that one is let go, so that the next question gets ours.
    if (QAccessibleInterface* existing = QAccessible::queryAccessibleInterface(&widget);
        existing && !dynamic_cast<StableComboAccessible*>(existing) && !dynamic_cast<StableTabBarAccessible*>(existing)
        && !dynamic_cast<TickListAccessible*>(existing))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
}

void mark(QWidget& widget, const QString& name)
{
    markWith(widget, kStableNameProperty);
    widget.setAccessibleName(name);
}

}  // namespace

void setStableAccessibleName(QComboBox& combo, const QString& name)
{
    mark(combo, name);
}

void setStableAccessibleName(QTabBar& tabs, const QString& name)
{
    mark(tabs, name);
}

void announcePartialTicks(QAbstractItemView& list)
{
    markWith(list, kTickListProperty);
}

QString withoutMnemonic(const QString& caption)
{
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&')) {
                text += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        text += caption.at(i);
    }
    return text;
}

}  // namespace quillet
