/*
 * Hands out one shared log, made on first use, whose Write discards the text.
 */
#include "remote/app/trace_log.h"

CTraceLog& CTraceLog::GetInstance() {
    static CTraceLog log;
    return log;
}

void CTraceLog::Write(LPCTSTR) {}
