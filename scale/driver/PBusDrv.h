/* Morvanta scale driver: the six functions the program calls, one scale at a time, and
 * sessions, each a connection of its own, for several scales at once.
 *
 * Every function returns a signed 32-bit result; negative means failure. Texts are
 * zero-terminated Windows-1254. The wire format behind these calls is described in
 * docs/scale-protocol.md.
 */
#ifndef MORVANTA_PBUSDRV_H
#define MORVANTA_PBUSDRV_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PBUS_EXPORT __attribute__((visibility("default")))

/* Size of a PLU record and of a cluster of four. */
#define PBUS_PLU_RECORD_SIZE 68
#define PBUS_PLU_CLUSTER_SIZE 272
/* Keys in one hotkey block. */
#define PBUS_HOTKEY_COUNT 84

/* Results. Zero is success; every failure has its own negative code. */
#define PBUS_OK 0
/* No connection is open: a transfer call before PBusConnectEx, or after a failure closed it. */
#define PBUS_E_NOT_CONNECTED (-1)
/* The caller's data cannot be sent (null pointer, IP text, table index, text offset or
 * length out of range). Nothing was sent; an open connection stays open. */
#define PBUS_E_BAD_ARGUMENT (-2)
/* The scale refused the connection: nothing listens on the port, or the scale closed
 * the connection before answering the greeting. */
#define PBUS_E_REFUSED (-3)
/* The address cannot be reached (no route, network down). */
#define PBUS_E_UNREACHABLE (-4)
/* The connection was not made, or the answer did not come, within the configured time.
 * The connection is closed. */
#define PBUS_E_TIMEOUT (-5)
/* The scale closed or reset the connection in the middle of an exchange. The connection is closed. */
#define PBUS_E_DROPPED (-6)
/* The scale answered with something that is not a valid status frame. The connection is closed. */
#define PBUS_E_PROTOCOL (-7)
/* The scale answered the request with a refusal status. The connection stays open. */
#define PBUS_E_SCALE_REFUSED (-8)
/* system.cfg exists but cannot be read or holds an invalid value. */
#define PBUS_E_CONFIG (-9)
/* The operating system refused a socket. */
#define PBUS_E_SYSTEM (-10)
/* The program is stopping: its stop descriptor (PBusSetStopDescriptor) was readable
 * before or during the call. The connection is closed without a goodbye. */
#define PBUS_E_STOPPED (-11)
/* The scale does not know the request (an older scale asked to read back). The connection
 * stays open. */
#define PBUS_E_UNSUPPORTED (-12)

/* Opens the connection to the scale at `ip`. The two paths name the driver's files,
 * relative to the current folder; "/" and "\" both separate folders. */
PBUS_EXPORT int32_t PBusConnectEx(const char* lfzkPath, const char* systemCfgPath, const char* ip);
/* Closes the connection opened for `ip`. */
PBUS_EXPORT int32_t PBusDisConnectEx(const char* ip);
/* Sends one PLU cluster: 272 bytes of four records, followed by the text area that the
 * records' two text fields point into (4-byte offsets from the start of the cluster). */
PBUS_EXPORT int32_t PBusTransferPLUCluster(const void* cluster);
/* Sends one hotkey block of 84 PLU codes; table 0 is the first table, 1 the second. */
PBUS_EXPORT int32_t PBusTransferHotkey(const int32_t* block, int32_t table);
/* Sends label message `number` with `length` bytes of text. */
PBUS_EXPORT int32_t PBusTransferMessage(int32_t number, const char* text, int32_t length);
/* Empties the PLU records and both hotkey tables of the connected scale. */
PBUS_EXPORT int32_t PBusClearPLUData(const char* ip);

/* Sessions: connections of their own, for a program that talks to several scales at
 * once. Each session holds one connection and its own lock; calls on different
 * sessions run side by side from different threads, calls on one session are
 * serialised. The six calls above act on a built-in session of their own, which no
 * PBusSession call touches. The functions behave as their counterparts above (same
 * results, same timeouts); a null session is refused with PBUS_E_BAD_ARGUMENT. */
typedef struct PBusSession PBusSession;
/* A new session without a connection; null when out of memory. */
PBUS_EXPORT PBusSession* PBusSessionNew(void);
/* Closes the session's connection (saying goodbye) and frees it. Null is allowed. */
PBUS_EXPORT void PBusSessionFree(PBusSession* session);
PBUS_EXPORT int32_t PBusSessionConnect(PBusSession* session, const char* lfzkPath, const char* systemCfgPath,
                                       const char* ip);
PBUS_EXPORT int32_t PBusSessionDisconnect(PBusSession* session);
PBUS_EXPORT int32_t PBusSessionTransferPLUCluster(PBusSession* session, const void* cluster);
PBUS_EXPORT int32_t PBusSessionTransferHotkey(PBusSession* session, const int32_t* block, int32_t table);
PBUS_EXPORT int32_t PBusSessionTransferMessage(PBusSession* session, int32_t number, const char* text, int32_t length);
PBUS_EXPORT int32_t PBusSessionClearPLUData(PBusSession* session);

/* Our own addition: a descriptor that tells the library the program is stopping. While
 * it is readable (or hung up, or in error) every call and every wait of every call, on
 * the built-in connection and on every session (connect, send, reply, goodbye), ends at
 * once with PBUS_E_STOPPED, and the connection concerned is closed. The library only
 * polls it: it never reads, writes or closes it; the program keeps it open while it is
 * registered. -1 (the default) registers none: the calls then wait out their own
 * time-outs. Returns PBUS_OK, or PBUS_E_BAD_ARGUMENT for a
 * negative value other than -1 (the registration is then unchanged). */
PBUS_EXPORT int32_t PBusSetStopDescriptor(int32_t fd);

/* Our own addition: reading back what the connected scale holds, and deleting part of it.
 * A PLU's fingerprint is the first 8 bytes of the SHA-1 of its cluster as the program sends
 * it, read as a big-endian signed integer; the digest sums, over every PLU the scale holds,
 * a value made of its code and fingerprint, so it does not depend on their order (see
 * docs/scale-protocol.md 4.6). */
#define PBUS_DIGEST_SIZE 16
/* The most entries one directory call gives, and the most records one records call gives. */
#define PBUS_DIRECTORY_PAGE 8192
#define PBUS_RECORDS_PAGE 256
/* The smallest buffer a records call takes: one record with two texts of 1024 bytes. */
#define PBUS_RECORDS_MIN_BUFFER (PBUS_PLU_RECORD_SIZE + 2 * 1025)

typedef struct PBusPluEntry {
    int32_t code;
    int32_t reserved; /* zero */
    int64_t fingerprint;
} PBusPluEntry;

/* How many PLUs the scale holds (`count`) and their digest (PBUS_DIGEST_SIZE bytes). */
PBUS_EXPORT int32_t PBusReadPLUDigest(uint32_t* count, uint8_t* digest);
/* Up to `capacity` entries (code and fingerprint) of the PLUs with codes from `fromCode` on,
 * in rising order of code; returns how many were written. `*more` becomes 1 when the scale
 * holds PLUs after the last one given (ask again from its code + 1), else 0. */
PBUS_EXPORT int32_t PBusReadPLUDirectory(int32_t fromCode, PBusPluEntry* entries, int32_t capacity, int32_t* more);
/* The records of the PLUs with codes `fromCode` ... `toCode`, in rising order of code, into
 * `buffer` of `size` bytes (at least PBUS_RECORDS_MIN_BUFFER): n records of 68 bytes at
 * offsets 0, 68, ..., whose two text fields hold offsets (from the start of the buffer)
 * of zero-terminated texts placed after the records. Returns n; `*more` as above. */
PBUS_EXPORT int32_t PBusReadPLURecords(int32_t fromCode, int32_t toCode, void* buffer, int32_t size, int32_t* more);
/* Deletes the PLUs with codes `fromCode` ... `toCode`; returns how many the scale held. */
PBUS_EXPORT int32_t PBusDeletePLURange(int32_t fromCode, int32_t toCode);

PBUS_EXPORT int32_t PBusSessionReadPLUDigest(PBusSession* session, uint32_t* count, uint8_t* digest);
PBUS_EXPORT int32_t PBusSessionReadPLUDirectory(PBusSession* session, int32_t fromCode, PBusPluEntry* entries,
                                                int32_t capacity, int32_t* more);
PBUS_EXPORT int32_t PBusSessionReadPLURecords(PBusSession* session, int32_t fromCode, int32_t toCode, void* buffer,
                                              int32_t size, int32_t* more);
PBUS_EXPORT int32_t PBusSessionDeletePLURange(PBusSession* session, int32_t fromCode, int32_t toCode);

#ifdef __cplusplus
}
#endif

#endif
