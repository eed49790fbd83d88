#include "app/widget_seams.h"

namespace codelark::app {

void attachDialogWidgets(WidgetSeams& /*seams*/) {}

}  // namespace codelark::app
