#pragma once
// The product family's shared installation: the shared-files folder with its
// "Dll" folders, the address book and the update programs, the project-manager
// program, the data libraries (folders with an "MMD" subfolder) and the
// language variants of a file (Texte_de.txt beside Texte.txt). Everything is
// found from the environment values of the registry, the installation layout
// and the common program-files folder, whatever the case of the names on disk.

#include "platform/core/CList.h"
#include "platform/core/CString.h"

// The shared-files folder with trailing separator; true when it exists. The
// output is the common program-files folder + maker (or company) when no rule finds one.
bool getSharedFilesFolder(CString& out, bool companyFirst);
// Its "dorsysDll" or else "Dll" subfolder; false when neither exists.
bool getSharedDllFolder(CString& out);
// The company's shared "Dll" folder; false when it does not exist.
bool getDllFolder(CString& out);
// The address book file or folder: the user's setting as it is, else the shared
// folder's "Adressen" when it exists.
bool getAddressBookFile(CString& out);
bool getAddressBookFolder(CString& out);
// The project-manager program from the machine's settings; tells the user unless quiet.
bool getProjectManagerPath(CString& out, bool quiet);
// The online-update programs; tell the user the path tried unless quiet.
bool findUpdateProgram(CString& out, bool quiet);
bool findUpdateProgram2(CString& out, bool quiet);

// Appends the data-library folders (each with trailing separator) of the
// registered roots and of the "DataSrc" folders at and above this library.
bool collectDataLibraryFolders(CStringList& list, bool skipReadOnly);
bool getDataLibraryFolders(CStringList& list, bool skipReadOnly);
// Appends the files matching the pattern in the subfolder (none: the folder
// itself) of every data library; names starting with a dot are left out.
void findDataLibraryFiles(CStringList& list, LPCTSTR subFolder, LPCTSTR pattern);
// Appends the data libraries one or (unless nested) two levels below the folder.
void findMMDFolders(const CString& folder, bool nested, CStringList& list, bool skipReadOnly);
// For each language variant of the file an empty text to A and its code to B
// (the program language for the plain file when it has no variants); answers
// how many were appended.
int findLanguageFile(LPCTSTR filePath, CStringList& listA, CStringList& listB);
// The n-th (1-based) part of the text between separators, without a line feed
// ending the last part; empty past the last part.
CString& getNthPart(CString& out, LPCTSTR text, int n, LPCTSTR separator);
