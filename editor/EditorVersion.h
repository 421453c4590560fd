// The version text of the footer, filled in from the project's version when the build is configured.
#pragma once

extern const char* const kEditorVersionText;
