// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#include "ui/song_columns.h"

#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QStyle>
#include <QTreeView>

namespace quillet {
namespace {

// The order in which the loops below visit the details, and so the order of the names in the
// setting.
constexpr std::array kDetails{SongDetail::TrackNumber, SongDetail::Duration, SongDetail::Size};

/// Each detail's name in the setting, its toggle's caption and the widest text it shows.
struct DetailColumn {
    // Written to the store and used in the action's object name, so it stays untranslated; a
    // changed name would no longer match settings already stored.
    const char* settingName;
    // QT_TRANSLATE_NOOP only marks the text for translation; tr() looks it up when it is used.
    const char* title;
    const char* caption;
    const char* widest;
};

// columnOf() indexes this by the enum's value, so the rows must stand in the order of SongDetail's
// values.
constexpr std::array<DetailColumn, 3> kColumns{{
    {"Number", QT_TRANSLATE_NOOP("quillet::SongColumns", "#"),
     QT_TRANSLATE_NOOP("quillet::SongColumns", "&Track Number"), "000"},
    {"Duration", QT_TRANSLATE_NOOP("quillet::SongColumns", "Time"),
     QT_TRANSLATE_NOOP("quillet::SongColumns", "&Duration"), "0:00:00"},
    {"Size", QT_TRANSLATE_NOOP("quillet::SongColumns", "Size"), QT_TRANSLATE_NOOP("quillet::SongColumns", "&Size"),
     "000.0 MB"},
}};

const DetailColumn& columnOf(SongDetail detail)
{
    return kColumns[static_cast<size_t>(detail)];
}

int sectionOf(SongDetail detail)
{
    // Section 0 is the title, so detail 0 is section 1.
    return static_cast<int>(detail) + 1;
}

}  // namespace

SongColumns::SongColumns(QTreeView& view) : QObject(&view), m_view(view)
{
    QHeaderView* header = m_view.header();
    // The title takes what the details leave; the details are as wide as their widest text, a
    // width known without measuring 40 000 rows.
    header->setStretchLastSection(false);
    // The setting keeps which details are shown but not their order, so a moved section would not
    // be remembered.
    header->setSectionsMovable(false);
    header->setMinimumSectionSize(8);
    // A resize mode can be set only for a section that exists, so the view must already have its
    // model, with the title and all three details, when this is constructed.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    const QFontMetrics metrics(m_view.font());
    const int margin = 2 * m_view.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 8;
    for (SongDetail detail : kDetails) {
        const DetailColumn& column = columnOf(detail);
        // The heading can be wider than the data, more so in translation. With a widest text of 60
        // px, a heading of 30 and a header margin of 4, the width is 60 + 2 * 4 + 8 = 76.
        const int width = std::max(metrics.horizontalAdvance(QString::fromLatin1(column.widest)),
                                   metrics.horizontalAdvance(tr(column.title)))
                          + margin;
        header->setSectionResizeMode(sectionOf(detail), QHeaderView::Interactive);
        header->resizeSection(sectionOf(detail), width);

        auto* action = new QAction(tr(column.caption), this);
        action->setObjectName(QStringLiteral("mnuColumn") + QString::fromLatin1(column.settingName));
        action->setCheckable(true);
        // Ticked before the connection below: toggled would otherwise run setShown() while this
        // detail's entry in m_actions is still null.
        action->setChecked(true);
        connect(action, &QAction::toggled, this, [this, detail](bool on) { setShown(detail, on); });
        m_actions[static_cast<size_t>(detail)] = action;
    }
    // The header emits customContextMenuRequested only under this policy.
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this, &SongColumns::showHeaderMenu);
}

QStringList SongColumns::titles()
{
    QStringList titles{tr("Title")};
    for (const DetailColumn& column : kColumns)
        titles << tr(column.title);
    return titles;
}

void SongColumns::addActions(QMenu& menu) const
{
    // The actions stay owned by this object and each menu only refers to them, so one toggle can
    // stand in several menus with the same tick.
    for (QAction* action : m_actions)
        menu.addAction(action);
}

bool SongColumns::shown(SongDetail detail) const
{
    return !m_view.header()->isSectionHidden(sectionOf(detail));
}

void SongColumns::setShown(SongDetail detail, bool shown)
{
    // Works from both sides. A click has already changed the tick, so only the section follows. A
    // call from code changes the tick below, whose toggled signal enters here once more and stops,
    // as tick and section then agree.
    m_view.header()->setSectionHidden(sectionOf(detail), !shown);
    QAction* toggle = action(detail);
    if (toggle->isChecked() != shown)
        toggle->setChecked(shown);
}

QString SongColumns::settingValue() const
{
    QStringList names;
    // With the duration hidden this gives "Number,Size".
    for (SongDetail detail : kDetails)
        if (shown(detail))
            names << QString::fromLatin1(columnOf(detail).settingName);
    return names.join(QLatin1Char(','));
}

void SongColumns::applySettingValue(const QString& value)
{
    // Skipping empty parts turns "" into no names, which hides all details. Names must match
    // exactly, including case and blanks.
    const QStringList names = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (SongDetail detail : kDetails)
        setShown(detail, names.contains(QString::fromLatin1(columnOf(detail).settingName)));
}

void SongColumns::showHeaderMenu(const QPoint& pos)
{
    // exec() returns when the menu closes, and the menu then dies with this scope; the toggles
    // live on.
    QMenu menu(&m_view);
    menu.setObjectName(QStringLiteral("mnuSongColumns"));
    addActions(menu);
    menu.exec(m_view.header()->mapToGlobal(pos));
}

}  // namespace quillet
