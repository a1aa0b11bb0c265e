#pragma once

#include "filelist/mergefileitem.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class PdfComponent;

// One file named to `info`.
struct InfoArgument
{
    QString path;         // absolute
    QByteArray nameBytes; // the absolute name as the system gave it
    QString password;
};

// What `info` tells of a file, in text and in JSON alike.
struct InfoFileReport
{
    MergeFileItem item;   // as adding the file to the list makes it
    QStringList columns;  // the list's column texts, in column order
    QByteArray nameBytes; // the file's name exactly
    bool readable = false;
    bool locked = false;
    int errorCode = 0; // the engine's code for why the file is not readable, 0 when it is
    QString reason;    // why the file is not readable, in words; empty when it is
};

// Probes the file as adding it to the list does.
InfoFileReport reportFile(const InfoArgument& file, PdfComponent& pdf);
