#pragma once
// Project folders: the nearest folder at or above a document that holds a
// project-information file ("*.pri"), else the folder of the project chosen
// in the project manager ("AKT_PROJECT"), and the information file itself,
// a ProNode file whose separator is "|".

#include "platform/core/CString.h"

class CProNodeBase;

// The current project's folder with a trailing separator; empty when "AKT_PROJECT" is
// missing or empty (each with its message unless quiet).
CString getCurrentProjectFolder(bool quiet);
// The document's project folder with a trailing separator. A document in no project folder
// gets the current project's folder (after the message, unless quiet); a path without a
// separator gets an empty text. Paths of any length are taken.
CString findDocumentProjectFolder(LPCTSTR documentPath, bool quiet);
// The project-information file of the document's project folder as a new tree, or null.
[[nodiscard]] CProNodeBase* readProjectInfoFile(LPCTSTR documentPath);
