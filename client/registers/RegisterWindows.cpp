#include "RegisterWindows.h"

#include "frmLiChoice.h"
#include "frmLiCust.h"
#include "frmLiDepa.h"
#include "frmLiDriv.h"
#include "frmLiMGroup.h"
#include "frmLiMerc.h"
#include "frmLiStreet.h"
#include "frmLiUser.h"
#include "frmXSelDepa.h"

#include "app/WindowRegistry.h"
#include "common/Modal.h"

namespace {

template<class Window>
void opensModally(const char *name)
{
    registerWindow(QString::fromLatin1(name), [] {
        Window window;
        runModal(window);
    });
}

} // namespace

void RegisterRegisterWindows()
{
    opensModally<frmLiCust>("frmLiCust");
    opensModally<frmLiDriv>("frmLiDriv");
    opensModally<frmLiChoice>("frmLiChoice");
    opensModally<frmLiUser>("frmLiUser");
    opensModally<frmLiDepa>("frmLiDepa");
    opensModally<frmLiMGroup>("frmLiMGroup");
    opensModally<frmLiMerc>("frmLiMerc");
    opensModally<frmLiStreet>("frmLiStreet");
    opensModally<frmXSelDepa>("frmXSelDepa");
}
