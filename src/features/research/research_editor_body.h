#pragma once

class QWidget;
class ResearchEditorScreen;
struct ResearchDraft;

namespace research_editor_body {

/// The loaded draft as `editor` shows it: the details card, the reviewers' note, the chapters
/// with their sections, and the hand-over. Its controls call the editor's actions and follow
/// its busy state.
[[nodiscard]] QWidget *build(ResearchEditorScreen &editor, const ResearchDraft &draft);

} // namespace research_editor_body
