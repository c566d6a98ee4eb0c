// The OpenGL ES 2 entry points the renderer uses, as a table of pointers
// filled by a loader the backend supplies (SDL_GL_GetProcAddress on desktop,
// the WebGL glue on the web). Nothing here links against a GL library.
#pragma once
#ifndef GL_GLES_PROTOTYPES
#define GL_GLES_PROTOTYPES 0
#endif
#include <GLES2/gl2.h>
#include <string>
#include <vector>

namespace sv::render {

// X(pointer type, member name, GL symbol)
#define SV_GL_FUNCTIONS(X)                                                  \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture, glActiveTexture)                 \
  X(PFNGLATTACHSHADERPROC, AttachShader, glAttachShader)                    \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation, glBindAttribLocation)  \
  X(PFNGLBINDBUFFERPROC, BindBuffer, glBindBuffer)                          \
  X(PFNGLBINDTEXTUREPROC, BindTexture, glBindTexture)                       \
  X(PFNGLBLENDFUNCPROC, BlendFunc, glBlendFunc)                             \
  X(PFNGLBUFFERDATAPROC, BufferData, glBufferData)                          \
  X(PFNGLCLEARPROC, Clear, glClear)                                         \
  X(PFNGLCLEARCOLORPROC, ClearColor, glClearColor)                          \
  X(PFNGLCOMPILESHADERPROC, CompileShader, glCompileShader)                 \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram, glCreateProgram)                 \
  X(PFNGLCREATESHADERPROC, CreateShader, glCreateShader)                    \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, glDeleteBuffers)                 \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram, glDeleteProgram)                 \
  X(PFNGLDELETESHADERPROC, DeleteShader, glDeleteShader)                    \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures, glDeleteTextures)              \
  X(PFNGLDISABLEPROC, Disable, glDisable)                                   \
  X(PFNGLDRAWELEMENTSPROC, DrawElements, glDrawElements)                    \
  X(PFNGLENABLEPROC, Enable, glEnable)                                      \
  X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray,            \
    glDisableVertexAttribArray)                                             \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray,              \
    glEnableVertexAttribArray)                                              \
  X(PFNGLFINISHPROC, Finish, glFinish)                                      \
  X(PFNGLGENBUFFERSPROC, GenBuffers, glGenBuffers)                          \
  X(PFNGLGENTEXTURESPROC, GenTextures, glGenTextures)                       \
  X(PFNGLGETERRORPROC, GetError, glGetError)                                \
  X(PFNGLGETINTEGERVPROC, GetIntegerv, glGetIntegerv)                       \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog, glGetProgramInfoLog)     \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv, glGetProgramiv)                    \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog, glGetShaderInfoLog)        \
  X(PFNGLGETSHADERIVPROC, GetShaderiv, glGetShaderiv)                       \
  X(PFNGLGETSTRINGPROC, GetString, glGetString)                             \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, glGetUniformLocation)  \
  X(PFNGLLINKPROGRAMPROC, LinkProgram, glLinkProgram)                       \
  X(PFNGLPIXELSTOREIPROC, PixelStorei, glPixelStorei)                       \
  X(PFNGLREADPIXELSPROC, ReadPixels, glReadPixels)                          \
  X(PFNGLSCISSORPROC, Scissor, glScissor)                                   \
  X(PFNGLSHADERSOURCEPROC, ShaderSource, glShaderSource)                    \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D, glTexImage2D)                          \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri, glTexParameteri)                 \
  X(PFNGLUNIFORM1FPROC, Uniform1f, glUniform1f)                             \
  X(PFNGLUNIFORM1IPROC, Uniform1i, glUniform1i)                             \
  X(PFNGLUNIFORM4FPROC, Uniform4f, glUniform4f)                             \
  X(PFNGLUSEPROGRAMPROC, UseProgram, glUseProgram)                          \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, glVertexAttribPointer) \
  X(PFNGLVIEWPORTPROC, Viewport, glViewport)

// One pointer per row of SV_GL_FUNCTIONS, so an entry point is added by adding a row there and
// never by hand here. A fresh table is all null, and calling through a null member is undefined
// behaviour; LoadGl has to run first, and the names it returns tell which symbols were not found.
// The struct holds plain pointers and owns no GL object, so copying or destroying it releases
// nothing.
struct Gl {
// Turns one row into one member: X(PFNGLCLEARPROC, Clear, glClear) becomes `PFNGLCLEARPROC Clear =
// nullptr;`, called as gl.Clear(mask). The symbol argument is unused here but must be accepted,
// since every row passes three. The semicolon belongs to the macro because the rows follow each
// other with nothing between them.
#define SV_GL_MEMBER(type, member, symbol) type member = nullptr;
  // Members are declared in the order of the rows. The helper macro is dropped right after this so
  // it does not leak into files that include the header, while SV_GL_FUNCTIONS stays defined and
  // can be expanded again with another X.
  SV_GL_FUNCTIONS(SV_GL_MEMBER)
#undef SV_GL_MEMBER
};

using GlProcLoader = void* (*)(const char* symbol);

// Fills every entry point; returns the symbols the loader could not find
// (empty when the context has them all).
std::vector<std::string> LoadGl(Gl& gl, GlProcLoader load);

}  // namespace sv::render
