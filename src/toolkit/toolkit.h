// Everything a page needs from the toolkit, in one include.
#pragma once

#include "toolkit/access.h"
#include "toolkit/app.h"
#include "toolkit/canvas.h"
#include "toolkit/chart.h"
#include "toolkit/collection.h"
#include "toolkit/dialog.h"
#include "toolkit/layout.h"
#include "toolkit/theme.h"
#include "toolkit/types.h"
#include "toolkit/widget.h"
#include "toolkit/widgets.h"
#include "toolkit/window.h"
