// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "ui/main_window.h"

#include "browser/browser.h"
#include "browser/song_details.h"
#include "browser/tick_share.h"
#include "copy/copy_ports.h"
#include "copy/copy_run.h"
#include "device/ipod_chooser.h"
#include "device/volume_source.h"
#include "library/device_identity.h"
#include "library/device_path.h"
#include "library/translated.h"
#include "ui/about_box.h"
#include "ui/accessible_names.h"
#include "ui/attention_adapter.h"
#include "ui/copy_window_adapter.h"
#include "ui/cut_text_tooltips.h"
#include "ui/desktop_notifier.h"
#include "ui/destination_box_adapter.h"
#include "ui/device_list_adapter.h"
#include "ui/filter_tab_bar.h"
#include "ui/folder_completer.h"
#include "ui/help_window.h"
#include "ui/overwrite_dialog.h"
#include "ui/preview.h"
#include "ui/reader_host_adapter.h"
#include "ui/settings_keys.h"
#include "ui/song_columns.h"
#include "ui/system_desktop.h"
#include "ui/timer_adapter.h"
#include "ui/window_copy_options.h"
#include "ui/window_menu_bar.h"
#include "ui/window_settings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCompleter>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTabBar>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

namespace quillet {
namespace {

// The design of the window, in pixels of its client area. The layout margins are captured from
// these rectangles at start-up, and every resize keeps their anchoring.
constexpr QSize kDesignSize(800, 560);
constexpr QRect kLabel3(8, 12, 96, 20);
constexpr QRect kPicture2(104, 8, 340, 26);
constexpr QRect kLabel1(8, 44, 120, 20);
constexpr QRect kLblSearch(522, 12, 52, 20);
constexpr QRect kTxtSearch(574, 8, 218, 26);
constexpr QRect kCmdClear(574, 38, 84, 26);
constexpr QRect kCmdSearch(708, 38, 84, 26);
constexpr QRect kTbsFilter(8, 66, 784, 336);
constexpr QRect kLstArtists(14, 98, 250, 298);
constexpr QRect kLstAlbums(267, 98, 250, 298);
constexpr QRect kLstSongs(520, 98, 266, 298);
constexpr QRect kFrmDP(8, 410, 150, 100);
constexpr QRect kFrmTN(166, 410, 150, 100);
constexpr QRect kFrmDestination(324, 410, 310, 100);  // as tall as the two naming frames
constexpr QRect kPctDestination(8, 26, 294, 26);
constexpr int kBrowseWidth = 30;
constexpr QRect kCmdCopy(642, 416, 150, 36);
constexpr QRect kLblMessage(8, 520, 420, 20);
constexpr QRect kLblFullName(442, 520, 358, 20);
constexpr int kProgressHeight = 14;
constexpr int kStartUpLoadFallbackMs = 500;

QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAccessibleName(withoutMnemonic(caption));
    button->setAutoDefault(false);
    return button;
}

QCheckBox* makeCheck(const QString& name, const QString& caption, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setAccessibleName(caption);
    return box;
}

template <typename View = QListView> View* makeList(const QString& name, const QString& accessibleName, QWidget* parent)
{
    auto* list = new View(parent);
    list->setObjectName(name);
    list->setAccessibleName(accessibleName);
    list->viewport()->setMouseTracking(true);
    list->setItemDelegate(new CutTextToolTipDelegate(list));
    announcePartialTicks(*list);
    return list;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

Form1::Form1(VolumeSource& volumes, Prompter* prompter, OverwriteAsker* overwriteAsker, const QLocale& systemLocale,
             DesktopPort* desktop)
    : QWidget(nullptr), m_ownPrompter(this), m_prompter(prompter ? *prompter : m_ownPrompter), m_volumes(volumes),
      m_overwriteAsker(overwriteAsker), m_desktop(desktop)
{
    if (!m_overwriteAsker) {
        m_ownOverwriteAsker = std::make_unique<OverwriteDialogAsker>(this);
        m_overwriteAsker = m_ownOverwriteAsker.get();
    }
    if (!m_desktop) {
        m_ownDesktop = std::make_unique<SystemDesktop>(this);
        m_desktop = m_ownDesktop.get();
    }
    m_collationLocale = collationLocale(systemLocale);
    createControls();
    createSubsystems();
}

Form1::~Form1()
{
    // The subsystems hold references to the adapters and to each other; they go first.
    m_copy.reset();
    m_chooser.reset();
    m_browser.reset();
}

void Form1::createControls()
{
    setObjectName(QStringLiteral("Form1"));
    setAccessibleName(QStringLiteral("Quillet"));
    resize(kDesignSize);

    // Creation order is the controls' stacking order: the tab strip comes before the lists, so
    // the lists lie on its page.
    Label3 = makeLabel(QStringLiteral("Label3"), tr("Select an iPod:"), this);
    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Combo1 = new DeviceComboBox(Picture2);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    setStableAccessibleName(*Combo1, tr("Select an iPod"));
    Combo1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Label3->setBuddy(Combo1);
    cmdEject = makeButton(QStringLiteral("cmdEject"), tr("E&ject"), this);
    cmdEject->setEnabled(false);  // until an iPod the device watcher knows is loaded

    Label1 = makeLabel(QStringLiteral("Label1"), tr("Select Music:"), this);
    lblSearch = makeLabel(QStringLiteral("lblSearch"), tr("Search:"), this);
    lblSearch->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblSearch->installEventFilter(this);
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setAccessibleName(tr("Search"));
    txtSearch->setClearButtonEnabled(false);
    txtSearch->installEventFilter(this);  // Return runs the search
    lblSearch->setBuddy(txtSearch);
    cmdClear = makeButton(QStringLiteral("cmdClear"), tr("C&lear"), this);
    cmdSearch = makeButton(QStringLiteral("cmdSearch"), tr("&Search"), this);

    tbsFilter = new FilterTabBar(this);
    tbsFilter->setObjectName(QStringLiteral("tbsFilter"));
    setStableAccessibleName(*tbsFilter, tr("Type"));
    tbsFilter->setDrawBase(false);
    tbsFilter->setExpanding(false);
    tbsFilter->setUsesScrollButtons(false);  // three short tabs always fit
    // Each tab shows its caption in the user's language and keeps the English one as its data:
    // the filter's logic knows the tabs by that.
    for (const QString& caption : {kTabAllFiles, kTabAudio, kTabVideo})
        tbsFilter->setTabData(tbsFilter->addTab(translated("FilterTabs", caption)), caption);

    lstArtists = makeList(QStringLiteral("lstArtists"), tr("Artists"), this);
    lstAlbums = makeList(QStringLiteral("lstAlbums"), tr("Albums"), this);
    lstSongs = makeList<QTreeView>(QStringLiteral("lstSongs"), tr("Songs"), this);
    for (QAbstractItemView* list : std::initializer_list<QAbstractItemView*>{lstArtists, lstAlbums, lstSongs}) {
        list->viewport()->installEventFilter(this);
        list->installEventFilter(this);
        // The user's scrolling gives a list the focus; a refill that moves the bar does not.
        connect(list->verticalScrollBar(), &QScrollBar::actionTriggered, list,
                [list](int) { list->setFocus(Qt::MouseFocusReason); });
    }
    for (int i = 0; i < 2; ++i) {
        auto* handle = new SplitterHandle(i, this);
        handle->onPress = [this](int index) {
            m_maximisedSplitters.reset();  // the user places the handles from now on
            Handle[static_cast<size_t>(index)]->setColour(m_splitters.press());
        };
        handle->onRelease = [this](int index) { Handle[static_cast<size_t>(index)]->setColour(m_splitters.release()); };
        handle->onMove = [this](int index, int x) { handleMoved(index, x); };
        Handle[static_cast<size_t>(i)] = handle;
    }

    timScan = new QTimer(this);
    timScan->setObjectName(QStringLiteral("timScan"));
    timScan->setInterval(1000);

    frmDP = new QGroupBox(tr("Sort by Folders:"), this);
    frmDP->setObjectName(QStringLiteral("frmDP"));
    frmDP->setAccessibleName(tr("Sort by Folders:"));
    chkArtist = makeCheck(QStringLiteral("chkArtist"), tr("Artist"), frmDP);
    chkAlbum = makeCheck(QStringLiteral("chkAlbum"), tr("Album"), frmDP);
    chkGenre = makeCheck(QStringLiteral("chkGenre"), tr("Genre"), frmDP);
    chkGenre->setToolTip(tr("Puts each song under a folder named after its genre, above the artist and album folders"));

    frmTN = new QGroupBox(tr("Include in Filename:"), this);
    frmTN->setObjectName(QStringLiteral("frmTN"));
    frmTN->setAccessibleName(tr("Include in Filename:"));
    chkArtistName = makeCheck(QStringLiteral("chkArtistName"), tr("Artist"), frmTN);
    chkAlbumName = makeCheck(QStringLiteral("chkAlbumName"), tr("Album"), frmTN);
    chkTrackNum = makeCheck(QStringLiteral("chkTrackNum"), tr("Track #"), frmTN);
    // The boxes of both frames are read by the naming rules under their frame's meaning.
    chkArtist->setAccessibleDescription(tr("Artist folders"));
    chkAlbum->setAccessibleDescription(tr("Album folders"));
    chkArtistName->setAccessibleDescription(tr("Artist in file names"));
    chkAlbumName->setAccessibleDescription(tr("Album in file names"));
    int row = 0;
    for (QCheckBox* box : {chkArtist, chkAlbum, chkGenre})
        box->setGeometry(10, 24 + 24 * row++, 130, 20);
    row = 0;
    for (QCheckBox* box : {chkArtistName, chkAlbumName, chkTrackNum})
        box->setGeometry(10, 24 + 24 * row++, 130, 20);

    frmDestination = new QGroupBox(tr("Destination:"), this);
    frmDestination->setObjectName(QStringLiteral("frmDestination"));
    frmDestination->setAccessibleName(tr("Destination:"));
    pctDestination = new QWidget(frmDestination);
    pctDestination->setObjectName(QStringLiteral("pctDestination"));
    txtDestination = new QLineEdit(pctDestination);
    txtDestination->setObjectName(QStringLiteral("txtDestination"));
    txtDestination->setAccessibleName(tr("Destination"));
    cmdBrowse = makeButton(QStringLiteral("cmdBrowse"), QStringLiteral("..."), pctDestination);
    cmdBrowse->setAccessibleName(tr("Browse for a destination folder"));
    // Under the path, inside the frame, so that the layout moves them with it.
    chkSavePlaylists = makeCheck(QStringLiteral("chkSavePlaylists"), tr("Save playlists"), frmDestination);
    chkSavePlaylists->setGeometry(10, 64, 130, 20);
    chkSavePlaylists->setToolTip(
        tr("Writes each of the iPod's playlists as an M3U8 file into a \"Playlists\" folder in the "
           "destination, listing the songs of this copy that belong to it."));
    chkWriteTags = makeCheck(QStringLiteral("chkWriteTags"), tr("Write tags"), frmDestination);
    chkWriteTags->setGeometry(150, 64, 130, 20);
    chkWriteTags->setToolTip(tr("Writes the iPod's song information and covers into the copied files. The "
                                "iPod itself is never changed."));

    cmdCopy = makeButton(QStringLiteral("cmdCopy"), tr("&Copy to Destination"), this);

    prgCopy = new QProgressBar(this);
    prgCopy->setObjectName(QStringLiteral("prgCopy"));
    prgCopy->setAccessibleName(tr("Progress"));
    prgCopy->setTextVisible(false);

    lblMessage = makeLabel(QStringLiteral("lblMessage"), QString(), this);
    // The two bottom labels are read by their text; what they are is their description.
    lblMessage->setAccessibleDescription(tr("Status"));
    Divider = new QFrame(this);
    Divider->setObjectName(QStringLiteral("Divider"));
    Divider->setFrameShape(QFrame::VLine);
    Divider->setFrameShadow(QFrame::Sunken);
    // The line runs down to the window's bottom edge, through the progress bar's strip: it is
    // drawn under the bar, which stays whole.
    Divider->stackUnder(prgCopy);
    lblFullName = makeLabel(QStringLiteral("lblFullName"), QString(), this);
    lblFullName->setAccessibleDescription(tr("Full name of the current song"));

    mnuPopup = new QMenu(tr("Preview"), this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    mnuPreview = mnuPopup->addAction(tr("&Preview..."));
    mnuPreview->setObjectName(QStringLiteral("mnuPreview"));
    connect(mnuPreview, &QAction::triggered, this, [this] { mnuPreview_Click(); });

    // The menu bar on top; the design below it, as it was without one. The window starts with
    // the design's client area under the bar.
    m_menus = new WindowMenuBar(
        *this, {cmdCopy, cmdEject, txtDestination, txtSearch, [this] { return m_copy && m_copy->Copying; }});
    m_menuHeight = m_menus->height();
    resize(kDesignSize.width(), kDesignSize.height() + m_menuHeight);
    m_menus->bar->setGeometry(0, 0, width(), m_menuHeight);

    // The design geometry.
    Label3->setGeometry(fromClient(kLabel3));
    Picture2->setGeometry(fromClient(kPicture2));
    Combo1->setGeometry(0, 0, kPicture2.width(), kPicture2.height());
    Label1->setGeometry(fromClient(kLabel1));
    layout::FormGeometry g;
    g.outer = g.client = kDesignSize;
    g.tbsFilter = kTbsFilter;
    g.lstArtists = kLstArtists;
    g.lstAlbums = kLstAlbums;
    g.lstSongs = kLstSongs;
    g.Handle = {QRect(kLstArtists.right() + 1, kLstArtists.top(), 3, kLstArtists.height()),
                QRect(kLstAlbums.right() + 1, kLstAlbums.top(), 3, kLstAlbums.height())};
    g.txtSearch = kTxtSearch;
    g.lblSearch = kLblSearch;
    g.cmdClear = kCmdClear;
    g.cmdSearch = kCmdSearch;
    g.cmdCopy = kCmdCopy;
    g.frmDP = kFrmDP;
    g.frmTN = kFrmTN;
    g.frmDestination = kFrmDestination;
    g.pctDestination = kPctDestination;
    g.cmdBrowse = QRect(kPctDestination.width() - kBrowseWidth, 0, kBrowseWidth, kPctDestination.height());
    g.txtDestination = QRect(0, 0, g.cmdBrowse.left(), kPctDestination.height());
    g.prgCopy = QRect(0, kDesignSize.height() - kProgressHeight, kDesignSize.width(), kProgressHeight);
    g.lblMessage = kLblMessage;
    g.lblFullName = kLblFullName;
    g.Divider = QLine(kLblFullName.left() - layout::kDividerOffset, kLblFullName.top(),
                      kLblFullName.left() - layout::kDividerOffset, kDesignSize.height());
    g.cmdEject = layout::ejectBesideChooser(kPicture2, kLblSearch);
    applyGeometry(g);

    // Keyboard order: chooser, search row, tabs, lists, options, destination, Copy.
    QWidget* order[] = {Combo1,         cmdEject,   txtSearch,        cmdSearch,    cmdClear,
                        tbsFilter,      lstArtists, lstAlbums,        lstSongs,     chkArtist,
                        chkAlbum,       chkGenre,   chkArtistName,    chkAlbumName, chkTrackNum,
                        txtDestination, cmdBrowse,  chkSavePlaylists, chkWriteTags, cmdCopy};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    // Path completion in the destination box: existing folders as the user types. Its folder
    // model is made when the box first takes the focus, a key or a drop (eventFilter): the model
    // starts a thread that reads folders in the background, which a start that never edits the
    // destination does not need.
    auto* completer = new FolderCompleter(this);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    txtDestination->setCompleter(completer);
    txtDestination->installEventFilter(this);
}

void Form1::connectListDrawing()
{
    // The songs' details are read from the tracks the rows show when a row is painted.
    m_songs->model().setColumns(SongColumns::titles(), [this](int row, int column) {
        const TrackRecord* track = m_browser->songOfRow(row);
        return track ? songDetailText(m_library, *track, static_cast<SongDetail>(column - 1)) : QString();
    });
    // Partial ticks: the artist and album rows from the songs under them, the song list's All
    // row from the rows below it.
    m_artists->model().tickShare = [this](int row) { return artistRowShare(*m_browser, row); };
    m_albums->model().tickShare = [this](int row) { return albumRowShare(*m_browser, row); };
    m_songs->model().tickShare = [this](int row) {
        const CheckListModel& songs = m_songs->model();
        if (row != 0 || songs.rowCount() < 2)
            return TickShare::None;
        const int ticked = songs.tickedCount() - (songs.tick(0) ? 1 : 0);
        return ticked == 0 ? TickShare::None : ticked == songs.rowCount() - 1 ? TickShare::All : TickShare::Some;
    };
    // A tick anywhere may change how the other lists' rows are drawn; a repaint is cheap (only
    // the rows in view are asked) and waits for the event loop.
    for (CheckListAdapter* list : {m_artists.get(), m_albums.get(), m_songs.get()})
        list->onTicksChanged = [this] {
            for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{lstArtists, lstAlbums, lstSongs})
                view->viewport()->update();
        };
}

void Form1::makeFolderModel()
{
    QCompleter* completer = txtDestination->completer();
    if (completer->model())
        return;
    auto* folders = new QFileSystemModel(this);
    folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folders->setRootPath(QString());
    completer->setModel(folders);
    // A press outside the open list closes it and goes on to the control under the pointer
    // (eventFilter); the window system must not deliver it a second time.
    completer->popup()->setAttribute(Qt::WA_NoMouseReplay);
    completer->popup()->installEventFilter(this);
}

void Form1::createSubsystems()
{
    m_artists = std::make_unique<CheckListAdapter>(*lstArtists);
    m_albums = std::make_unique<CheckListAdapter>(*lstAlbums);
    m_songs = std::make_unique<CheckListAdapter>(*lstSongs);
    m_tabs = std::make_unique<TabStripAdapter>(*tbsFilter);
    m_search = std::make_unique<SearchBoxAdapter>(*txtSearch);
    m_cmdSearch = std::make_unique<ButtonAdapter>(*cmdSearch);
    m_cmdClear = std::make_unique<ButtonAdapter>(*cmdClear);
    m_cmdCopy = std::make_unique<ButtonAdapter>(*cmdCopy);
    m_cmdEject = std::make_unique<ButtonAdapter>(*cmdEject);
    m_picture2 = std::make_unique<WidgetEnableAdapter>(*Picture2);
    m_status = std::make_unique<StatusLineAdapter>(*lblMessage);
    m_progress = std::make_unique<ProgressBarAdapter>(*prgCopy);
    m_runProgress = std::make_unique<ProgressBarAdapter>(*prgCopy, true);
    m_fullName = std::make_unique<FullNameLabelAdapter>(*lblFullName);
    m_readerHost = std::make_unique<ReaderHostAdapter>(*this);
    m_destination = std::make_unique<DestinationBoxAdapter>(*txtDestination);
    m_deviceList = std::make_unique<DeviceListAdapter>(*Combo1);
    m_timer = std::make_unique<TimerAdapter>(*timScan);
    m_attention = std::make_unique<AttentionAdapter>(*this);

    BrowserControls controls{*m_artists, *m_albums,   *m_songs,  *m_tabs,     *m_search,   *m_cmdSearch, *m_cmdClear,
                             *m_cmdCopy, *m_picture2, *m_status, *m_progress, *m_fullName, m_pointer,    m_browserPump};
    m_browser = std::make_unique<Browser>(m_library, controls, m_collationLocale);
    connectListDrawing();
    m_songColumns = new SongColumns(*lstSongs);    // once the song list has its columns
    m_songColumns->addActions(*m_menus->mnuView);  // the View menu holds the song list's columns
    connect(cmdSearch, &QPushButton::clicked, this, [this] { m_browser->cmdSearch_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { m_browser->cmdClear_Click(); });

    DeviceControls devices{*m_deviceList, *m_timer, *m_attention};
    m_chooser = std::make_unique<IPodChooser>(devices, *m_status, m_pointer, m_volumes, m_library, *m_browser,
                                              *m_readerHost, m_prompter);
    Combo1->onDropDown = [this] { m_chooser->Combo1_DropDown(); };
    // After the chooser's own handler (connected first, by the adapter), which has loaded it.
    connect(Combo1, &QComboBox::activated, this, [this] { rememberChosenIPod(); });
    connect(timScan, &QTimer::timeout, this, [this] { m_chooser->timScan_Timer(); });

    m_copyWindow = std::make_unique<CopyWindowAdapter>(*this);
    m_notifier = std::make_unique<DesktopNotifier>();
    m_volumeSpace = std::make_unique<StorageInfoVolumeSpace>();
    CopyControls copy{*m_copyWindow, *m_destination, *m_status,         *m_runProgress,
                      m_pump,        m_prompter,     *m_overwriteAsker, *m_volumeSpace};
    m_copy = std::make_unique<CopyRun>(m_library, *m_browser, copy);
    connect(cmdCopy, &QPushButton::clicked, this, [this] {
        // The click that starts a run returns when the run has ended; one during the run cancels it.
        const bool starts = !m_copy->Copying;
        if (starts)
            m_chooser->setRunGoingOn(true);
        m_copy->cmdCopy_Click(copyOptionsOf(*this));
        if (starts)
            m_chooser->setRunGoingOn(m_copy->Copying);
    });
    connect(cmdEject, &QPushButton::clicked, this, [this] { m_chooser->cmdEject_Click(); });

    connect(txtDestination, &QLineEdit::textChanged, this, [this] { txtDestination_Change(*m_destination); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(*m_destination, m_prompter); });

    connect(m_menus->actOpenDestination, &QAction::triggered, this, &Form1::openDestinationFolder);
    connect(m_menus->actHelp, &QAction::triggered, this, &Form1::showHelp);
    connect(m_menus->actAbout, &QAction::triggered, this, &Form1::showAbout);
}

layout::FormGeometry Form1::readGeometry() const
{
    layout::FormGeometry g;
    g.outer = g.client = size() - QSize(0, m_menuHeight);  // under the menu bar
    g.tbsFilter = toClient(tbsFilter->geometry());
    g.lstArtists = toClient(lstArtists->geometry());
    g.lstAlbums = toClient(lstAlbums->geometry());
    g.lstSongs = toClient(lstSongs->geometry());
    g.Handle = {toClient(Handle[0]->geometry()), toClient(Handle[1]->geometry())};
    g.txtSearch = toClient(txtSearch->geometry());
    g.lblSearch = toClient(lblSearch->geometry());
    g.cmdClear = toClient(cmdClear->geometry());
    g.cmdSearch = toClient(cmdSearch->geometry());
    g.cmdCopy = toClient(cmdCopy->geometry());
    g.frmDP = toClient(frmDP->geometry());
    g.frmTN = toClient(frmTN->geometry());
    g.frmDestination = toClient(frmDestination->geometry());
    g.pctDestination = pctDestination->geometry();
    g.txtDestination = txtDestination->geometry();
    g.cmdBrowse = cmdBrowse->geometry();
    g.prgCopy = toClient(prgCopy->geometry());
    g.lblMessage = toClient(lblMessage->geometry());
    g.lblFullName = toClient(lblFullName->geometry());
    const QRect d = toClient(Divider->geometry());
    g.Divider = QLine(d.center().x(), d.top(), d.center().x(), d.bottom() + 1);
    g.cmdEject = toClient(cmdEject->geometry());
    return g;
}

void Form1::applyGeometry(const layout::FormGeometry& g)
{
    tbsFilter->setGeometry(fromClient(g.tbsFilter));
    lstArtists->setGeometry(fromClient(g.lstArtists));
    lstAlbums->setGeometry(fromClient(g.lstAlbums));
    lstSongs->setGeometry(fromClient(g.lstSongs));
    Handle[0]->setGeometry(fromClient(g.Handle[0]));
    Handle[1]->setGeometry(fromClient(g.Handle[1]));
    txtSearch->setGeometry(fromClient(g.txtSearch));
    lblSearch->setGeometry(fromClient(g.lblSearch));
    cmdClear->setGeometry(fromClient(g.cmdClear));
    cmdSearch->setGeometry(fromClient(g.cmdSearch));
    cmdCopy->setGeometry(fromClient(g.cmdCopy));
    frmDP->setGeometry(fromClient(g.frmDP));
    frmTN->setGeometry(fromClient(g.frmTN));
    frmDestination->setGeometry(fromClient(g.frmDestination));
    pctDestination->setGeometry(g.pctDestination);
    txtDestination->setGeometry(g.txtDestination);
    cmdBrowse->setGeometry(g.cmdBrowse);
    prgCopy->setGeometry(fromClient(g.prgCopy));
    lblMessage->setGeometry(fromClient(g.lblMessage));
    lblFullName->setGeometry(fromClient(g.lblFullName));
    cmdEject->setGeometry(fromClient(g.cmdEject));
    // The divider is a line from (x, y1) to (x, y2); the frame that draws it is 3 px wide.
    const int x = g.Divider.x1();
    const int top = std::min(g.Divider.y1(), g.Divider.y2());
    const int bottom = std::max(g.Divider.y1(), g.Divider.y2());
    Divider->setGeometry(fromClient(QRect(x - 1, top, 3, std::max(1, bottom - top))));
}

QString Form1::loadedRoot() const
{
    // The chooser remembers the loaded iPod by its entry text; its root is kept beside the entry.
    const QString& loaded = m_chooser->LoadedEntry();
    if (loaded.isEmpty())
        return QString();
    for (int i = 0; i < Combo1->count(); ++i)
        if (Combo1->itemText(i) == loaded)
            return Combo1->itemData(i).toString();
    return QString();
}

void Form1::openSettingsStore(const std::function<void(QSettings&)>& use) const
{
    QSettings store(settings::kOrganisation, settings::kApplication);
    use(store);
    store.sync();
}

void Form1::Form_Load()
{
    StoredSettings stored;
    openSettingsStore([&](QSettings& store) { stored = readStoredSettings(store, defaultDestination()); });
    m_lastIPod = stored.LastIPod;
    m_songColumns->applySettingValue(stored.SongColumns);
    // 1. The option boxes: a set bit ticks its box, a clear one leaves it as created (unticked).
    showCopyOptions(*this, stored.options);
    // 2.-3. The destination (path completion comes with the box's first use).
    txtDestination->setText(stored.DestPath);
    // 4.
    m_progress->setValue(0);
    setWindowTitle(layout::kCaption);
    // 5.-6. Margins from the design layout; the handles at the lists' right edges.
    m_margins = layout::captureMargins(readGeometry());
    applyGeometry(layout::placeHandles(readGeometry()));
    setMinimumSize(layout::minimumWindowSize(readGeometry(), m_margins) + QSize(0, m_menuHeight));
    // 7.-9. Size and place; a stored placement that would leave the window off every screen
    // is centred instead.
    const QScreen* primary = QGuiApplication::primaryScreen();
    QList<QRect> screens;
    for (const QScreen* s : QGuiApplication::screens())
        screens << s->availableGeometry();
    const QRect primaryRect = primary ? primary->availableGeometry() : QRect(QPoint(0, 0), kDesignSize);
    const layout::Placement placement =
        layout::resolvePlacement(stored.placement, kDesignSize, minimumSize(), primaryRect, screens);
    setGeometry(placement.geometry);
    m_loaded = true;
    Form_Resize();
    // 11.-12. The splitters where the user left them. Handles saved by a maximised window belong
    // to the maximised layout: judged against the normal size they would be rejected or squeezed,
    // so they are kept and put in place again by the first resize that finds the window maximised.
    applyGeometry(layout::restoreSplitters(readGeometry(), m_margins, stored.Handle1, stored.Handle2));
    if (placement.maximised)
        m_maximisedSplitters = {stored.Handle1, stored.Handle2};
    // 10., 13. Show, maximised when it was; the focus in the artist list.
    if (placement.maximised)
        showMaximized();
    else
        show();
    lstArtists->setFocus(Qt::OtherFocusReason);
    // 14. Rescan and load the first iPod found, once the window has been painted: a slow iPod then
    // shows the window with its "Please wait..." and percentage instead of a black rectangle.
    // A window that is never painted (shown minimised) loads after a short while all the same.
    m_startUpLoadPending = true;
    QTimer::singleShot(kStartUpLoadFallbackMs, this, [this] { startUpLoad(); });
}

void Form1::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // The load starts after this paint has reached the screen, not inside it.
    if (m_startUpLoadPending)
        QMetaObject::invokeMethod(
            this, [this] { startUpLoad(); }, Qt::QueuedConnection);
}

void Form1::startUpLoad()
{
    if (!m_startUpLoadPending)
        return;
    m_startUpLoadPending = false;
    m_chooser->Combo1_DropDown();
    if (m_deviceList->count() >= 1) {
        const int choice = startUpChoice();
        if (choice < 0)
            return;
        m_deviceList->setCurrentIndex(choice);
        if (!m_startUpRoot.isEmpty() && m_deviceList->entryRoot(choice) == m_startUpRoot)
            rememberChosenIPod();  // named by the user on the command line
    }
}

void Form1::rememberChosenIPod()
{
    // Only the user's own choices: an iPod taken because it was the first listed is not one.
    if (const QString root = loadedRoot(); !root.isEmpty())
        m_lastIPod = deviceIdentity(root);
}

int Form1::startUpChoice() const
{
    // The iPod named on the command line, else the one chosen last, else the first mounted one:
    // an iPod that is not mounted is never mounted unasked (that may ask for a password).
    const int first = m_chooser->firstMountedEntry();
    const int count = m_deviceList->count();
    if (!m_startUpRoot.isEmpty())
        for (int i = 0; i < count; ++i)
            if (m_deviceList->entryRoot(i) == m_startUpRoot)
                return i;
    if (!m_lastIPod.isEmpty() && count > 1)
        for (int i = 0; i < count; ++i)
            if (m_chooser->isMountedEntry(i) && deviceIdentity(m_deviceList->entryRoot(i)) == m_lastIPod)
                return i;
    return first;
}

void Form1::watchDevices(DeviceWatcher& watcher)
{
    m_chooser->watch(watcher, *m_cmdEject);
}

void Form1::Form_Resize()
{
    if (!m_loaded || m_inResize)
        return;
    layout::ResizeInput in;
    in.state = isMinimized()   ? layout::WindowState::Minimised
               : isMaximized() ? layout::WindowState::Maximised
                               : layout::WindowState::Normal;
    in.copying = m_copy->Copying;
    in.loading = m_library.Loading;
    in.statusText = lblMessage->text();
    const layout::ResizeResult r = layout::resize(readGeometry(), m_margins, in, m_listWidths);
    if (r.caption)
        setWindowTitle(*r.caption);
    if (r.maximized)
        m_maximized = *r.maximized;
    if (!r.laidOut)
        return;
    m_inResize = true;
    // A maximised window has the size the screen gives it, even below the design size.
    if (r.springBackTo && !isMaximized())
        resize(*r.springBackTo + QSize(0, m_menuHeight));
    applyGeometry(r.geometry);
    m_listWidths = r.listWidths;
    m_inResize = false;
    if (r.runDestinationToolTip)
        txtDestination_Change(*m_destination);
    if (r.refitFullName)
        m_browser->refitFullName();  // the whole line again, not the caption it was cut to
}

void Form1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_menus->bar->setGeometry(0, 0, width(), m_menuHeight);
    rememberNormalGeometry();
    Form_Resize();
    restoreMaximisedSplitters();
}

void Form1::restoreMaximisedSplitters()
{
    // The resize sent as the window is shown still has the normal size, and the state change is
    // reported before the maximised size arrives: only a resize of the visible, maximised window
    // has the size the handles were saved at.
    if (!m_maximisedSplitters || !m_loaded || m_inResize || !isVisible() || isMinimized())
        return;
    if (!isMaximized()) {
        // Shown at the normal size after all (the window system declined to maximise, or the
        // user restored it): the normal layout has already judged the stored handles.
        m_maximisedSplitters.reset();
        return;
    }
    applyGeometry(
        layout::restoreSplitters(readGeometry(), m_margins, m_maximisedSplitters->first, m_maximisedSplitters->second));
    m_maximisedSplitters.reset();
    m_listWidths = {};  // the next resize starts from the restored widths, not the proportions before
}

void Form1::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    rememberNormalGeometry();
}

void Form1::rememberNormalGeometry()
{
    if (isVisible() && windowState() == Qt::WindowNoState)
        m_normalGeometry = geometry();
}

void Form1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // Minimising sends no resize of its own. The layout runs once the state change has been
    // carried out: on restoring, the normal size arrives after this notification.
    const bool restored = (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMaximized)
                          && windowState() == Qt::WindowNoState;
    QMetaObject::invokeMethod(
        this,
        [this, restored] {
            // A window maximised on a screen smaller than its minimum size comes back from some
            // window systems at the clipped size; it is given its normal placement back.
            if (restored && m_normalGeometry.isValid() && windowState() == Qt::WindowNoState
                && geometry() != m_normalGeometry)
                setGeometry(m_normalGeometry);
            Form_Resize();
        },
        Qt::QueuedConnection);
}

void Form1::handleMoved(int index, int pointerX)
{
    if (const auto g = m_splitters.move(index, pointerX, readGeometry()))
        applyGeometry(*g);
}

void Form1::focusFollowsPointer(QAbstractItemView* list)
{
    auto owner = [this](const QWidget* w) {
        if (w == lstArtists)
            return layout::FocusOwner::Artists;
        if (w == lstAlbums)
            return layout::FocusOwner::Albums;
        if (w == lstSongs)
            return layout::FocusOwner::Songs;
        if (w == tbsFilter)
            return layout::FocusOwner::TabStrip;
        return layout::FocusOwner::Other;
    };
    if (layout::listTakesFocus(QApplication::activeWindow() == this, owner(QApplication::focusWidget()), owner(list)))
        list->setFocus(Qt::MouseFocusReason);
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lstSongs->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // The menu acts on the current row: the row under the pointer becomes current first,
            // as a right click does in the artist and album lists.
            const QModelIndex under = lstSongs->indexAt(mouse->position().toPoint());
            if (under.isValid() && lstSongs->isEnabled())
                m_songs->setCurrentRow(under.row());
            lstSongs_MouseDown(Qt::RightButton, mouse->globalPosition().toPoint());
            return true;
        }
    }
    if (watched == lstSongs && event->type() == QEvent::ContextMenu) {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        if (menu->reason() == QContextMenuEvent::Keyboard) {
            const QRect current = lstSongs->visualRect(lstSongs->currentIndex());
            lstSongs_MouseDown(Qt::RightButton, lstSongs->viewport()->mapToGlobal(current.center()));
        }
        return true;
    }
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        for (QAbstractItemView* list : std::initializer_list<QAbstractItemView*>{lstArtists, lstAlbums, lstSongs})
            if (watched == list->viewport())
                focusFollowsPointer(list);
    }
    if (watched == lblSearch && event->type() == QEvent::MouseButtonRelease)
        m_browser->lblSearch_Click();
    if (watched == txtSearch && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_browser->cmdSearch_Click();
            return true;
        }
    }
    if (watched == txtDestination
        && (event->type() == QEvent::FocusIn || event->type() == QEvent::KeyPress
            || event->type() == QEvent::InputMethod || event->type() == QEvent::DragEnter))
        makeFolderModel();  // before the box handles the event, which may complete
    const QCompleter* completer = txtDestination->completer();
    if (completer->model() && watched == completer->popup() && event->type() == QEvent::MouseButtonPress
        && completionPopupPressedOutside(completer->popup(), static_cast<QMouseEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool Form1::completionPopupPressedOutside(QWidget* popup, QMouseEvent* press)
{
    if (popup->rect().contains(press->position().toPoint()))
        return false;
    const QPoint global = press->globalPosition().toPoint();
    popup->hide();
    // The press was meant for the control under the pointer: it goes to this window as if no
    // list had been open, so that one click both closes the list and presses the control.
    QWindow* window = windowHandle();
    if (window && isVisible() && rect().contains(mapFromGlobal(global))) {
        QMouseEvent replay(QEvent::MouseButtonPress, QPointF(window->mapFromGlobal(global)), QPointF(global),
                           press->button(), press->buttons(), press->modifiers(), press->pointingDevice());
        QCoreApplication::sendEvent(window, &replay);
    }
    return true;
}

void Form1::keyPressEvent(QKeyEvent* event)
{
    // A plain widget has no default button of its own: Return presses the one marked default.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        for (QPushButton* button : {cmdSearch, cmdClear, cmdCopy}) {
            if (button->isDefault() && button->isEnabled() && button->isVisible()) {
                button->click();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

void Form1::lstSongs_MouseDown(Qt::MouseButton Button, const QPoint& globalPos)
{
    if (Button == Qt::RightButton && m_songs->currentRow() >= 1 && lstSongs->isEnabled())
        mnuPopup->popup(globalPos);
}

void Form1::mnuPreview_Click()
{
    const int row = m_songs->currentRow();
    const TrackRecord* song = m_browser->songOfRow(row);
    if (!song)
        return;
    const TrackRecord& track = *song;

    // Only a file inside the iPod is opened; a location that leads elsewhere is "not found".
    const std::optional<QString> file = openableTrackPath(loadedRoot(), track.Path.toString());
    if (!file || !QFileInfo(*file).isFile()) {
        m_prompter.message(tr("File not found: \"%1\"").arg(track.Path.toString()), MessageIcon::Exclamation,
                           MessageButtons::Ok, kTitleError);
        return;
    }
    m_pointer.setBusy(true);
    QString error;
    if (!m_preview)
        m_preview = makePreview(m_prompter, this, &error);
    if (m_preview) {
        m_preview->setCover(m_covers.cover(m_library, track, loadedRoot()));
        m_preview->play(*file, m_songs->text(row));
    }
    m_pointer.setBusy(false);
    if (!m_preview)
        m_prompter.message(tr("The preview cannot start: %1").arg(error), MessageIcon::Critical, MessageButtons::Ok,
                           kTitleError);
}

PreviewWindow* Form1::previewWindow() const
{
    return m_preview ? m_preview->window() : nullptr;
}

QMenu* Form1::viewMenu() const
{
    return m_menus->mnuView;
}

void Form1::openDestinationFolder()
{
    const QString folder = txtDestination->text();
    if (!QFileInfo(folder).isDir()) {
        m_prompter.message(tr("The folder \"%1\" does not exist yet: a copy into it makes it.").arg(folder),
                           MessageIcon::Exclamation, MessageButtons::Ok, kTitleQuillet);
        return;
    }
    openFolderInFileManager(folder);
}

void Form1::openFolderInFileManager(const QString& folder)
{
    if (!m_desktop->openFolder(QDir::cleanPath(QFileInfo(folder).absoluteFilePath())))
        m_prompter.message(
            tr("The folder \"%1\" could not be opened: the desktop has no program to show it.").arg(folder),
            MessageIcon::Exclamation, MessageButtons::Ok, kTitleError);
}

void Form1::showHelp()
{
    m_desktop->showHelp(helpHtml());
}

void Form1::showAbout()
{
    m_desktop->showAbout(translated("AboutBox", kAboutTitle), aboutHtml());
}

bool Form1::Form_Unload()
{
    // 1. A running copy decides: it asks "Are you sure you want to quit?" at its next cancel
    // point and closes the window again on Yes. Nothing is written now.
    if (m_copy->Copying) {
        m_copy->requestStopFromClose();
        return false;
    }
    // 2. The preview goes with the window.
    if (m_preview)
        m_preview->closeForGood();
    openSettingsStore([&](QSettings& store) {
        // 3.
        writeOptions(store, copyOptionsOf(*this), txtDestination->text());
        writeChoices(store, m_songColumns->settingValue(), m_lastIPod);
        // 4. A minimised window is put back as it was before.
        if (isMinimized())
            setWindowState(m_maximized ? Qt::WindowMaximized : Qt::WindowNoState);
        // 5.-7.
        writeHandles(store, Handle[0]->x(), Handle[1]->x());
        writeWindowState(store, isMaximized());
        // A maximised window stores its last normal placement, wherever it was moved before.
        if (!m_maximized)
            writePlacement(store, geometry());
        else if (m_normalGeometry.isValid())
            writePlacement(store, m_normalGeometry);
    });
    return true;
}

void Form1::closeEvent(QCloseEvent* event)
{
    if (Form_Unload())
        event->accept();
    else
        event->ignore();
}

}  // namespace quillet
