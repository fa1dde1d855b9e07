#include "content/clients/client_build.h"
#include "content/tools/tool_templates.h"

namespace snipwell::content {

void DressWaxTask(ClientBuild&, TaskDetails& td) { td.tool = ToolTemplate(ToolType::Wax, td.taskType); }

void DressPimpleTask(ClientBuild&, TaskDetails& td) { td.tool = ToolTemplate(ToolType::Pimple, td.taskType); }

// The spa needle game has no tool: the game manager shows the spa panel instead.
void DressSpaTask(ClientBuild&, TaskDetails&) {}

}  // namespace snipwell::content
