#pragma once
// Interface controls: rect transforms on a canvas scaled from 1080 x 1920, pictures, text labels,
// buttons, toggles, input fields and scroll views, with the screen's safe area.
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area_panel.h"
#include "engine/ui/ui_system.h"
