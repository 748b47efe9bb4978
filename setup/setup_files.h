// The files the setup library works on: paths in the installation folder and "\Windows", the
// names it offers, and searches for the fixed patterns it lists and deletes.
//
// Searches take only regular files directly in the folder whose names end in the extension;
// folders, files below the folder and names that merely contain the extension are never
// listed, so never deleted.
#pragma once

#include <functional>

#include "platform/classlib/cstring.h"

// A name's path in a folder: "<folder><name>" when the folder ends in "\", else
// "<folder>\<name>".
CString JoinPath(const CString& folder, const CString& name);

// Whether the installer's folder is one to work in: not empty, taken from the root, an
// existing folder.
bool IsUsableFolder(LPCTSTR folder);

// The application's name: the file name cut at its first "." from the second character on.
CString ApplicationNameOf(const CString& fileName);
// The name a language or help file offers: the file name cut at its last ".".
CString OfferedNameOf(const CString& fileName);

enum class SearchResult {
    Complete,    // every match was visited (or the visitor stopped)
    NoMatch,     // the folder holds no such file
    FirstFailed, // the search could not be started
    NextFailed,  // the search broke off with an error other than the end of the files
    CloseFailed, // the search's handle could not be closed
};

// Calls `visit` with the file name of each regular file "<folder>\*.<extension>", in the
// folder's order, until it answers false.
SearchResult ForEachFile(const CString& folder, LPCTSTR extension,
                         const std::function<bool(const CString& fileName)>& visit);

// Deletes every such file; deletion failures of single files are skipped.
SearchResult DeleteEachFile(const CString& folder, LPCTSTR extension);
