// COM for the calling thread while the object lives.
#pragma once

class ComInitializer {
  public:
    ComInitializer();
    ~ComInitializer();
    ComInitializer(const ComInitializer&) = delete;
    ComInitializer& operator=(const ComInitializer&) = delete;
};
