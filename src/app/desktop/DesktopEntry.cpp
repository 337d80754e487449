// What the executable finds in the module barbershop-desktop.so (app/desktop/DesktopFrontEnd.h).
#include "app/desktop/DesktopApp.h"
#include "app/desktop/DesktopFrontEnd.h"

extern "C" const app::DesktopFrontEnd* barbershop_desktop_front_end() {
  static constexpr app::DesktopFrontEnd front_end{&app::run_desktop, &app::run_drawn_headless};
  return &front_end;
}
