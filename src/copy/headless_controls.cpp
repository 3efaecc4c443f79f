#include "copy/headless_controls.h"

#include <algorithm>

namespace quillet {

void HeadlessCheckList::setNotifications(ClickHandler onClick, ItemCheckHandler onItemCheck)
{
    m_onClick = std::move(onClick);
    m_onItemCheck = std::move(onItemCheck);
}

void HeadlessCheckList::clear()
{
    m_texts.clear();
    m_ticks.clear();
    m_checkedCount = 0;
    m_current = -1;
}

void HeadlessCheckList::setRows(const QStringList& texts, const std::vector<bool>& ticks)
{
    m_texts = texts;
    m_ticks = ticks;
    m_ticks.resize(static_cast<size_t>(texts.size()), false);
    m_checkedCount = 0;
    for (const bool tick : m_ticks)
        m_checkedCount += tick ? 1 : 0;
    m_current = -1;
}

bool HeadlessCheckList::checked(int row) const
{
    return row >= 0 && row < count() && m_ticks[static_cast<size_t>(row)];
}

void HeadlessCheckList::setChecked(int row, bool ticked)
{
    if (row < 0 || row >= count() || m_ticks[static_cast<size_t>(row)] == ticked)
        return;
    m_ticks[static_cast<size_t>(row)] = ticked;
    m_checkedCount += ticked ? 1 : -1;
    if (m_onItemCheck)
        m_onItemCheck(row);
}

void HeadlessCheckList::setCheckedFrom(int firstRow, bool ticked)
{
    for (int row = std::max(firstRow, 0); row < count(); ++row)
        setChecked(row, ticked);
}

void HeadlessCheckList::setCurrentRow(int row)
{
    if (row < -1 || row >= count() || row == m_current)
        return;
    m_current = row;
    if (m_onClick)
        m_onClick();
}

void HeadlessTabStrip::select(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    if (m_onClick)
        m_onClick();
}

void HeadlessSearchBox::setNotifications(Handler onChange, Handler onGotFocus, Handler onLostFocus)
{
    m_onChange = std::move(onChange);
    m_onGotFocus = std::move(onGotFocus);
    m_onLostFocus = std::move(onLostFocus);
}

void HeadlessSearchBox::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    if (m_onChange)
        m_onChange();
}

void HeadlessSearchBox::setFocus()
{
    if (m_focused)
        return;
    m_focused = true;
    if (m_onGotFocus)
        m_onGotFocus();
}

void HeadlessStatusLine::setText(const QString& text)
{
    m_text = text;
    if (onText)
        onText(text);
}

void HeadlessProgressBar::setValue(float value)
{
    m_value = value;
    if (onValue)
        onValue(value, m_maximum);
}

BrowserControls HeadlessControls::browserControls()
{
    return BrowserControls{lstArtists, lstAlbums, lstSongs,    tbsFilter,   txtSearch,    cmdSearch, cmdClear,
                           cmdCopy,    Picture2,  lblMessage,  prgCopy,     lblFullName,  mousePointer, eventPump};
}

CopyControls HeadlessControls::copyControls(Prompter& prompter, OverwriteAsker& overwrite,
                                            VolumeSpacePort* volumeSpace)
{
    return CopyControls{window,    txtDestination, lblMessage, prgCopy, eventPump,
                        prompter, overwrite,      volumeSpace ? *volumeSpace : volumes};
}

}  // namespace quillet
