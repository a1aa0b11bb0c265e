#pragma once

#include <QDateTime>
#include <QString>

class MergeFileList;

// Replaces the macros of a document property with what they stand for: the Title, Subject, Author, Keywords
// and FileName of the first and of the last entry of `items` ("%FirstFile_Title%" ... "%LastFile_FileName%"),
// then "%Date%" (dd/MM/yyyy) and "%Time%" (24-hour HH:mm:ss followed by AM or PM), both taken from `now`.
// Macros are matched exactly, letter case included, and replaced one after the other in that order; text put in
// by one macro is not searched again for the same macro, but later macros do see it (a title holding "%Date%"
// gets the date). With no entries the text comes back unchanged.
QString expandPlaceholders(const QString& text, const MergeFileList& items, const QDateTime& now);
// The same with the current local date and time.
QString expandPlaceholders(const QString& text, const MergeFileList& items);
