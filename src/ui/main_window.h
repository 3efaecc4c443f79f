// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "browser/browser_ports.h"
#include "copy/destination_check.h"
#include "device/device_ports.h"
#include "library/artwork_db.h"
#include "library/library_tree.h"
#include "library/reader_host.h"
#include "ui/check_list.h"
#include "ui/device_combo_box.h"
#include "ui/form_layout.h"
#include "ui/message_box_prompter.h"
#include "ui/splitter_handle.h"
#include "ui/widget_ports.h"

#include <QLocale>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QAbstractItemView;
class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QProgressBar;
class QPushButton;
class QSettings;
class QTabBar;
class QTimer;
class QTreeView;

namespace quillet {

class AttentionAdapter;
class Browser;
class CopyRun;
class DesktopPort;
class DestinationBoxAdapter;
class DesktopNotifier;
class DeviceListAdapter;
class IPodChooser;
class StorageInfoVolumeSpace;
class SystemDesktop;
class OverwriteAsker;
class TimerAdapter;
class Preview;
class PreviewWindow;
class SongColumns;
class VolumeSource;
class DeviceWatcher;
class WindowMenuBar;

/// Form1, the main window. Owns its widgets, the library and the subsystems that drive them (the
/// browser, the iPod chooser, the copy run), and adapts the widgets to the ports the subsystems
/// use. Every control is placed at its design-time geometry and moved by the layout arithmetic
/// of form_layout.h; object names are the controls' names.
class Form1 : public QWidget {
    Q_OBJECT
  public:
    /// `volumes` lists the iPod candidates; `prompter` answers the message boxes (the window's
    /// own QMessageBox prompter when null); `overwriteAsker` the overwrite question (frmOverwrite
    /// when null). Both are kept by reference and must outlive the window. `systemLocale` is the
    /// locale the user runs under; it chooses the artist list's collation (collationLocale).
    /// `desktop` opens folders, the help and the About box (the window's own when null).
    explicit Form1(VolumeSource& volumes, Prompter* prompter = nullptr, OverwriteAsker* overwriteAsker = nullptr,
                   const QLocale& systemLocale = QLocale::system(), DesktopPort* desktop = nullptr);
    ~Form1() override;

    /// Start-up: settings, placement, splitters and show. The rescan and the first load follow
    /// once the window has been painted (startUpLoadPending until then).
    void Form_Load();
    /// Watches devices through `watcher` (kept by reference, outliving the window): iPods that
    /// come and go, mount on choice, Eject. Called before Form_Load; without it nothing is
    /// watched and Eject stays disabled.
    void watchDevices(DeviceWatcher& watcher);
    bool startUpLoadPending() const { return m_startUpLoadPending; }
    /// The iPod to choose at start when it is listed (`quillet ROOT`), before the one chosen
    /// last. Set before Form_Load.
    void setStartUpRoot(const QString& root) { m_startUpRoot = root; }

    // ---- Handlers of the window's own controls ----
    void lstSongs_MouseDown(Qt::MouseButton Button, const QPoint& globalPos);
    void mnuPreview_Click();
    // ---- The menu bar's items ----
    /// Opens the destination box's folder in the file manager.
    void openDestinationFolder();
    /// Opens `folder` in the file manager; says so when the desktop has nothing to show it with.
    void openFolderInFileManager(const QString& folder);
    void showHelp();
    void showAbout();

    // ---- State read by the subsystems and the tests ----
    Library& library() { return m_library; }
    Browser& browser() { return *m_browser; }
    IPodChooser& chooser() { return *m_chooser; }
    CopyRun& copyRun() { return *m_copy; }
    PreviewWindow* previewWindow() const;
    WindowMenuBar& menus() { return *m_menus; }
    /// The View menu, for the song list's columns.
    QMenu* viewMenu() const;
    bool Maximized() const { return m_maximized; }
    const layout::Margins& margins() const { return m_margins; }
    layout::FormGeometry readGeometry() const;
    /// The root folder of the loaded iPod; empty when none is loaded.
    QString loadedRoot() const;
    /// The notifications that tell the end of a run while the window is in the background.
    DesktopNotifier& notifier() { return *m_notifier; }

    // ---- The controls, under their names ----
    QWidget* Picture2;
    DeviceComboBox* Combo1;
    QPushButton* cmdEject;
    QListView* lstArtists;
    QListView* lstAlbums;
    QTreeView* lstSongs;  // the titles with their details in columns
    QTimer* timScan;
    QPushButton* cmdClear;
    QPushButton* cmdSearch;
    QLineEdit* txtSearch;
    QGroupBox* frmDestination;
    QWidget* pctDestination;
    QLineEdit* txtDestination;
    QPushButton* cmdBrowse;
    QCheckBox* chkSavePlaylists;
    QCheckBox* chkWriteTags;
    QGroupBox* frmDP;
    QCheckBox* chkArtist;
    QCheckBox* chkAlbum;
    QCheckBox* chkGenre;
    QPushButton* cmdCopy;
    QGroupBox* frmTN;
    QCheckBox* chkArtistName;
    QCheckBox* chkAlbumName;
    QCheckBox* chkTrackNum;
    QProgressBar* prgCopy;
    std::array<SplitterHandle*, 2> Handle{};
    QTabBar* tbsFilter;
    QLabel* Label3;
    QLabel* lblSearch;
    QFrame* Divider;
    QLabel* lblMessage;
    QLabel* lblFullName;
    QLabel* Label1;
    QMenu* mnuPopup;
    QAction* mnuPreview;
    SongColumns* songColumns() const { return m_songColumns; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class ReaderHostAdapter;
    class CopyWindowAdapter;

    void createControls();
    void createSubsystems();
    void applyGeometry(const layout::FormGeometry& g);
    void Form_Resize();
    bool Form_Unload();  // false: the close is refused
    void handleMoved(int index, int pointerX);
    void rememberNormalGeometry();
    void restoreMaximisedSplitters();
    void focusFollowsPointer(QAbstractItemView* list);
    void startUpLoad();
    void makeFolderModel();
    void connectListDrawing();
    bool completionPopupPressedOutside(QWidget* popup, QMouseEvent* press);
    void openSettingsStore(const std::function<void(QSettings&)>& use) const;
    int startUpChoice() const;
    void rememberChosenIPod();
    QRect toClient(const QRect& r) const { return r.translated(0, -m_menuHeight); }
    QRect fromClient(const QRect& r) const { return r.translated(0, m_menuHeight); }

    Library m_library;
    MessageBoxPrompter m_ownPrompter;
    Prompter& m_prompter;
    VolumeSource& m_volumes;
    OverwriteAsker* m_overwriteAsker;
    std::unique_ptr<OverwriteAsker> m_ownOverwriteAsker;
    std::unique_ptr<SystemDesktop> m_ownDesktop;
    DesktopPort* m_desktop;

    // Adapters of the widgets to the ports.
    std::unique_ptr<CheckListAdapter> m_artists, m_albums, m_songs;
    std::unique_ptr<TabStripAdapter> m_tabs;
    std::unique_ptr<SearchBoxAdapter> m_search;
    std::unique_ptr<ButtonAdapter> m_cmdSearch, m_cmdClear, m_cmdCopy, m_cmdEject;
    std::unique_ptr<WidgetEnableAdapter> m_picture2;
    std::unique_ptr<StatusLineAdapter> m_status;
    std::unique_ptr<ProgressBarAdapter> m_progress;     // the selection summary's gauge: every value
    std::unique_ptr<ProgressBarAdapter> m_runProgress;  // the same bar for loads and copy runs
    std::unique_ptr<FullNameLabelAdapter> m_fullName;
    MousePointerAdapter m_pointer;
    EventPumpAdapter m_pump;             // the copy run's: every yield is a real one
    EventPumpAdapter m_browserPump{10};  // the search pass's: at most one real pass per 10 ms
    std::unique_ptr<ReaderHostAdapter> m_readerHost;
    std::unique_ptr<DestinationBoxAdapter> m_destination;
    std::unique_ptr<DeviceListAdapter> m_deviceList;
    std::unique_ptr<TimerAdapter> m_timer;
    std::unique_ptr<AttentionAdapter> m_attention;
    std::unique_ptr<CopyWindowAdapter> m_copyWindow;
    std::unique_ptr<DesktopNotifier> m_notifier;
    std::unique_ptr<StorageInfoVolumeSpace> m_volumeSpace;

    std::unique_ptr<Browser> m_browser;
    std::unique_ptr<IPodChooser> m_chooser;
    std::unique_ptr<CopyRun> m_copy;
    SongColumns* m_songColumns = nullptr;  // a child of lstSongs
    Preview* m_preview = nullptr;          // made on the first preview
    TrackCovers m_covers;                  // the preview's covers, read off the iPod when first shown

    WindowMenuBar* m_menus = nullptr;
    int m_menuHeight = 0;  // the menu bar's: the layout's client area starts below it
    QString m_startUpRoot;
    QString m_lastIPod;  // the identity of the iPod chosen last, as stored

    layout::Margins m_margins;
    layout::Splitters m_splitters;
    layout::ListWidths m_listWidths;
    bool m_loaded = false;     // Form_Load has run: resizes are laid out
    bool m_maximized = false;  // Maximized: the last resize that was not minimised found it maximised
    bool m_inResize = false;
    bool m_startUpLoadPending = false;  // Form_Load has shown the window; the first load waits for its paint
    QLocale m_collationLocale;
    QRect m_normalGeometry;  // the last placement seen while neither maximised nor minimised
    // "Handle1" and "Handle2" of a window that starts maximised, until the maximised layout exists.
    std::optional<std::pair<QString, QString>> m_maximisedSplitters;
};

}  // namespace quillet
