#pragma once

class ResearchEditorScreen;

namespace research_import {

/// Brings a document or pasted text into the editor's draft: asks which, then what, then
/// uploads it as one of the editor's changes. Every cancel sends nothing.
void start(ResearchEditorScreen &editor);

} // namespace research_import
