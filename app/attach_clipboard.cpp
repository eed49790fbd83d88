#include "app/widget_seams.h"

namespace codelark::app {

void attachClipboardWidgets(WidgetSeams& /*seams*/) {}

}  // namespace codelark::app
