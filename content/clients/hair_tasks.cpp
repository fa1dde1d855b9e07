#include "content/clients/client_build.h"
#include "content/tools/tool_templates.h"

namespace snipwell::content {

void DressCutTask(ClientBuild&, TaskDetails& td) {
    td.tool = ToolTemplate(td.taskType == TaskType::BeardCut ? ToolType::Razor : ToolType::Trimmer, td.taskType);
}

void DressShampooTask(ClientBuild&, TaskDetails& td) { td.tool = ToolTemplate(ToolType::Shampoo, td.taskType); }

void DressColourTask(ClientBuild&, TaskDetails& td) { td.tool = ToolTemplate(ToolType::HairSpray, td.taskType); }

}  // namespace snipwell::content
