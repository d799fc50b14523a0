// Base objects of the compound-file writer: the pooled object base, the one
// pool that owns every object until the file is closed, byte outputs and
// inputs, array helpers and the 16-byte class id.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

using CfBytes = std::vector<std::uint8_t>;

// Every object of the writer derives from CfObject. Objects are created with
// new, registered at once in the pool and never deleted one by one: the pool
// deletes them all when a compound file is closed, so pointers between them
// stay valid for the whole write.
class CfObject {
public:
    CfObject() = default;
    CfObject(const CfObject&) = default;
    CfObject& operator=(const CfObject&) = default;
    virtual ~CfObject() = default;

    virtual CfObject* NewObject() const;
    virtual bool Equals(const CfObject& other) const { return identity_ == other.identity_; }
    virtual std::uint32_t Hash() const { return 0; }
    virtual std::wstring ToText() const { return std::wstring(); }

    std::uint32_t identity_ = 0;
    std::int32_t count_ = 1;
};

class CfObjectPool : public CfObject {
public:
    ~CfObjectPool() override;

    // The process-wide pool; one compound file is written at a time.
    static CfObjectPool& Instance();

    bool Register(CfObject* object);
    void DeleteAll();
    std::size_t Size() const { return objects_.size(); }

private:
    std::vector<CfObject*> objects_;
};

// Creates an object and hands it to the pool straight away, so a later
// allocation failure leaves everything made so far for DeleteAll.
template <class T, class... Args> T* CfNew(Args&&... args)
{
    T* object = new T(std::forward<Args>(args)...);
    CfObjectPool::Instance().Register(object);
    return object;
}

class CfOutput;

// Roles through which callers hold objects. They share the one CfObject
// base of their object (virtual inheritance keeps pool registration
// unambiguous).
class CfSectorUser : public virtual CfObject {
public:
    virtual std::uint32_t SectorCount() const = 0;
    virtual void SetStartSector(std::int32_t sector) = 0;
};

class CfSectorSource : public virtual CfObject {
public:
    virtual void WriteSectors(CfOutput& output) = 0;
};

class CfEntry : public virtual CfObject { };

// Byte outputs. The base writes into a standard stream it does not own.
class CfOutput : public virtual CfObject {
public:
    virtual void Close() { }
    virtual void Flush();
    virtual void Write(const CfBytes& bytes);
    virtual void Write(const CfBytes& bytes, std::size_t offset, std::size_t count);
    virtual void Write(std::uint8_t byte);

    std::ostream* target_ = nullptr;
};

// Writes into an open file descriptor through a buffer of its own and
// remembers whether any write failed, so a short or failed write is never
// taken for a finished file.
class CfFileOutput : public CfOutput {
public:
    ~CfFileOutput() override;
    void Close() override;
    void Flush() override;
    void Write(const CfBytes& bytes) override;
    void Write(const CfBytes& bytes, std::size_t offset, std::size_t count) override;
    void Write(std::uint8_t byte) override;
    // The descriptor stays the caller's; Close only flushes.
    virtual void SetTarget(int fd);

    bool Good() const { return fd_ >= 0 && !failed_; }

private:
    int fd_ = -1;
    bool failed_ = false;
    CfBytes buffer_;
};

class CfMemoryOutput : public CfOutput {
public:
    void Close() override { }
    void Flush() override { }
    void Write(const CfBytes& bytes) override;
    void Write(const CfBytes& bytes, std::size_t offset, std::size_t count) override;
    void Write(std::uint8_t byte) override;
    std::wstring ToText() const override;
    CfBytes ToBytes() const { return bytes_; }

private:
    CfBytes bytes_;
    std::uint32_t count_written_ = 0;
};

// Byte inputs.
class CfInput : public virtual CfObject {
public:
    virtual std::int32_t Available() { return 0; }
    virtual void Close() { }
    virtual void Mark() { }
    virtual bool MarkSupported() { return false; }
    virtual std::int32_t ReadByte() { return 0; }
    virtual std::int32_t Read(CfBytes& buffer, std::int32_t offset, std::int32_t count) { return 0; }
    virtual void Reset() { }
    virtual std::int32_t Skip(std::int32_t n) { return 0; }
};

class CfMemoryInput : public CfInput {
public:
    explicit CfMemoryInput(const CfBytes& source);
    std::int32_t Available() override { return size_ - position_; }
    void Mark() override { mark_ = position_; }
    std::int32_t ReadByte() override;
    std::int32_t Read(CfBytes& buffer, std::int32_t offset, std::int32_t count) override;
    void Reset() override { position_ = mark_; }
    std::int32_t Skip(std::int32_t n) override;

private:
    CfBytes data_;
    std::int32_t size_;
    std::int32_t mark_ = 0;
    std::int32_t position_ = 0;
};

void CfCopyBytes(const CfBytes& source, std::size_t source_offset, CfBytes& destination, std::size_t destination_offset,
    std::size_t count);
void CfCopyWords(const std::vector<std::int32_t>& source, std::size_t source_offset,
    std::vector<std::int32_t>& destination, std::size_t destination_offset, std::size_t count);
void CfFillRange(CfBytes& bytes, std::size_t from, std::size_t to, std::uint8_t value);
void CfFill(CfBytes& bytes, std::uint8_t value);

// A 16-byte class id, held in the order its text form prints it; the first
// three groups are little-endian in the file.
class Clsid : public CfObject {
public:
    void Read(const CfBytes& buffer, std::size_t offset);
    void Write(CfBytes& buffer, std::size_t offset) const;
    std::wstring ToText() const override;

    std::uint8_t bytes_[16] = {};
};
