#pragma once

#include <QString>
#include <QtGlobal>

namespace host {

// Kinds of the busy animation: while a screen is created, while checks, saves, deletions and
// processing runs go on, while data is loaded.
inline constexpr int AviCreating = 0;
inline constexpr int AviWorking = 1;
inline constexpr int AviLoading = 6;

// What shows the busy animation. The desktop host installs one that draws over its main window;
// without it the hourglass cursor is all there is. show() comes with the first of nested
// activations and hide() with the end of the last, so an implementation never counts.
class BusyIndicator
{
public:
    virtual ~BusyIndicator();
    virtual void show(int kind) noexcept = 0;
    virtual void hide() noexcept = 0;
    // Why the work waits, said in the animation's text instead of its kind's; empty brings the
    // kind's text back. Ignored by an indicator without text.
    virtual void setReason(const QString &reason) noexcept;
};

// Installs an indicator (not owned); nullptr brings back the hourglass cursor. Installing while
// the animation is shown moves it over: the old one is hidden and the new one shown.
void setBusyIndicator(BusyIndicator *indicator);
BusyIndicator &busyIndicator();

// Shows the animation; nested activations are counted and the outermost kind stays on.
void ActiveShowAvi(int kind);
// Ends one activation; the animation goes away with the last. More deactivations than
// activations are ignored.
void DeactiveShowAvi();
// Activations not yet ended.
int busyDepth();
// Says why the work waits ("Aguardando outra gravação em andamento") while the animation is
// shown, in its text and in the main window's status bar; empty, or the end of the last
// activation, takes it away.
void setBusyReason(const QString &reason);
QString busyReason();

// Shows the animation for the lifetime of the scope, so it is hidden on every way out of a
// remote call, also when the call throws.
class BusyGuard
{
public:
    explicit BusyGuard(int kind);
    ~BusyGuard();
    BusyGuard(const BusyGuard &) = delete;
    BusyGuard &operator=(const BusyGuard &) = delete;
};

} // namespace host
